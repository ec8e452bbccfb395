#pragma once
// A backend without a window system: windows live in memory, input comes from a test or a
// playback script through the windows, message boxes are answered from a queue and recorded, painting is recorded,
// the clipboard is a text in memory. Text measures with a fixed metric, so the same tests give
// the same results everywhere.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Backend.h"
#include "platform/headless/HeadlessWindow.h"

namespace scholing {

struct RecordedMessageBox {
    std::string caption;
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
    MessageAnswer answer;
};

class HeadlessBackend : public Backend {
public:
    using RasterFactory = std::function<std::unique_ptr<RasterSurface>(Size)>;

    // rasterFactory makes the surfaces of screenshots, and text is measured as they draw it;
    // without one they are ImageSurfaces.
    explicit HeadlessBackend(Size screen = {1024, 768}, RasterFactory rasterFactory = {});

    std::unique_ptr<NativeWindow> CreateNativeWindow(WindowClient& client, const WindowStyle& style) override;
    MessageAnswer ShowMessageBox(NativeWindow* owner, const std::string& caption, const std::string& text,
                                 MessageIcon icon, MessageButtons buttons) override;
    bool ProcessEvents(bool wait) override;
    void Wake() override {}
    Size ScreenSize() const override { return screen_; }
    int VerticalScrollBarWidth() const override { return 16; }
    void Beep() override { ++beeps_; }
    void SetForeignWindowVisible(std::uintptr_t handle, bool visible) override;
    Size MeasureText(const std::string& text, const Font& font) const override;
    std::unique_ptr<RasterSurface> CreateRasterSurface(Size size) override;
    std::string ClipboardText() override { return clipboard_; }
    void SetClipboardText(const std::string& text) override { clipboard_ = text; }

    // Test side.
    void SetScreenSize(Size screen) { screen_ = screen; }
    // Answers for the next message boxes, in order; a box with none waiting gets OK. While
    // the answer handler is set it answers instead (and may look at the box).
    void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    std::function<MessageAnswer(const RecordedMessageBox&)> answerHandler;
    const std::vector<RecordedMessageBox>& MessageBoxes() const { return boxes_; }
    void ClearMessageBoxes() { boxes_.clear(); }
    int Beeps() const { return beeps_; }
    // The visibility set for a foreign window, or nothing when never touched.
    std::optional<bool> ForeignWindowVisible(std::uintptr_t handle) const;
    const std::vector<HeadlessWindow*>& Windows() const { return windows_; }

private:
    friend class HeadlessWindow;
    void Register(HeadlessWindow* window) { windows_.push_back(window); }
    void Unregister(HeadlessWindow* window);
    void Activate(HeadlessWindow* window);
    void Deactivate(HeadlessWindow* window);
    void PaintPending();

    Size screen_;
    RasterFactory rasterFactory_;
    mutable std::unique_ptr<RasterSurface> measuringSurface_;
    std::uintptr_t nextHandle_ = 0x1000;
    std::vector<HeadlessWindow*> windows_;
    HeadlessWindow* active_ = nullptr;
    std::deque<MessageAnswer> answers_;
    std::vector<RecordedMessageBox> boxes_;
    std::map<std::uintptr_t, bool> foreignVisible_;
    std::string clipboard_;
    int beeps_ = 0;
};

}  // namespace scholing
