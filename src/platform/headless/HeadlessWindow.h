#pragma once
// A top-level window in memory. Tests and scripts deliver input through it as a window system
// would (SendKey gives KeyDown, then the typed character, then KeyUp); painting goes into a
// recording.

#include <string>

#include "forms/NativeWindow.h"
#include "forms/WindowClient.h"
#include "platform/headless/RecordingDevice.h"

namespace scholing {

class HeadlessBackend;

class HeadlessWindow : public NativeWindow {
public:
    HeadlessWindow(HeadlessBackend& backend, WindowClient& client, std::uintptr_t handle);
    ~HeadlessWindow() override;

    void SetCaption(const std::string& caption) override { caption_ = caption; }
    void SetIcon(const Image& icon) override { icon_ = icon; }
    void SetBounds(const Rect& outer) override;
    Rect Bounds() const override { return bounds_; }
    void SetSurfaceSize(Size surface) override;
    Size SurfaceSize() const override;
    void Show() override;
    void Hide() override;
    bool Visible() const override { return visible_; }
    void Invalidate(const Rect& surfaceRect) override;
    void Update() override;
    void SetMouseCapture(bool) override {}
    std::uintptr_t Handle() const override { return handle_; }

    const std::string& Caption() const { return caption_; }
    const Image& Icon() const { return icon_; }
    WindowClient& Client() { return client_; }

    // Input as the window system would deliver it.
    void SendKey(int virtualKey, ShiftState shift = {});
    void SendChar(unsigned char character) { client_.Char(character); }
    void Click(Point surfacePoint, MouseButton button = MouseButton::Left);
    // The title bar's commands; true when the window system would carry the command out.
    bool SystemCommandRequested(SystemCommand command) { return client_.SystemCommandRequested(command); }
    // The user drags the window to topLeft.
    void DragTo(Point topLeft);

    // Paints the whole surface into a new recording and returns it.
    const RecordingDevice& PaintNow();
    const RecordingDevice& LastPaint() const { return recording_; }
    // What was invalidated since the last paint.
    const Rect& Dirty() const { return dirty_; }

    // The frame around the surface: borders and title bar.
    static constexpr int BorderWidth = 3;
    static constexpr int TitleHeight = 19;

private:
    HeadlessBackend& backend_;
    WindowClient& client_;
    std::uintptr_t handle_;
    std::string caption_;
    Image icon_;
    Rect bounds_;
    bool visible_ = false;
    Rect dirty_;
    RecordingDevice recording_;
};

}  // namespace scholing
