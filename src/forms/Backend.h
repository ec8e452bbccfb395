#pragma once
// What a backend provides to the toolkit: top-level windows, native message boxes, the event
// loop's waiting and waking, screen metrics, the beep, hiding and restoring another program's
// window, text measurement, raster surfaces for screenshots, and the clipboard's text.
//
// Everything else stays in the toolkit: input routing, focus, painting of controls,
// dispatching of handlers and errors, message boxes under playback, playback and transcript.
// A backend calls into the toolkit only through WindowClient.
//
// Final: Backend, NativeWindow, WindowClient, PaintDevice, RasterSurface and Canvas. They
// change only by additions.

#include <cstdint>
#include <memory>
#include <string>

#include "base/MessageBoxService.h"
#include "forms/Font.h"
#include "forms/Geometry.h"
#include "forms/NativeWindow.h"
#include "forms/PaintDevice.h"

namespace scholing {

class WindowClient;

class Backend {
public:
    virtual ~Backend() = default;

    // A new hidden window that reports to client; client outlives the window.
    virtual std::unique_ptr<NativeWindow> CreateNativeWindow(WindowClient& client, const WindowStyle& style) = 0;

    // A modal message box owned by owner (may be null), answered by the user. caption is the
    // application's title; text holds line breaks as "\n".
    virtual MessageAnswer ShowMessageBox(NativeWindow* owner, const std::string& caption, const std::string& text,
                                         MessageIcon icon, MessageButtons buttons) = 0;

    // Delivers pending input to the window clients. With wait, first blocks until input
    // arrives or Wake is called. Returns false when no input can ever arrive (a headless
    // backend with nothing queued), so a modal loop must not wait for it.
    virtual bool ProcessEvents(bool wait) = 0;
    // Makes a waiting ProcessEvents return; callable from any point on the UI thread.
    virtual void Wake() = 0;

    virtual Size ScreenSize() const = 0;  // the primary screen, pixels
    virtual int VerticalScrollBarWidth() const = 0;
    virtual void Beep() = 0;

    // Hides or shows another program's top-level window by its handle (0: nothing).
    virtual void SetForeignWindowVisible(std::uintptr_t handle, bool visible) = 0;

    // The size of one line of text as this backend's painting will draw it.
    virtual Size MeasureText(const std::string& text, const Font& font) const = 0;

    // A surface in memory to paint a form into for a screenshot. May raise Error when the
    // backend cannot raster.
    virtual std::unique_ptr<RasterSurface> CreateRasterSurface(Size size) = 0;

    // The text on the system's clipboard, UTF-8; empty when it holds none or none can be had
    // in time.
    virtual std::string ClipboardText() = 0;
    // Puts text on the system's clipboard in place of what it held.
    virtual void SetClipboardText(const std::string& text) = 0;
};

}  // namespace scholing
