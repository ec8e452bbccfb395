/*
 * Stands in for a window system by keeping a list of windows and one active window. Windows
 * register themselves on construction and unregister on destruction, so the list holds plain
 * pointers it does not own. Showing and hiding a window moves the activation, and the clients are
 * told as it moves. Processing events comes down to painting what was invalidated.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

#include "forms/ImageSurface.h"

namespace scholing {

HeadlessBackend::HeadlessBackend(Size screen, RasterFactory rasterFactory)
    : screen_(screen), rasterFactory_(std::move(rasterFactory))
{
}

// The style is ignored. Handles count up from 0x1000 and are not used again.
std::unique_ptr<NativeWindow> HeadlessBackend::CreateNativeWindow(WindowClient& client, const WindowStyle&)
{
    return std::make_unique<HeadlessWindow>(*this, client, nextHandle_++);
}

// The handler goes first and leaves the queue untouched. The box is recorded after it is answered,
// so a handler does not yet find it in MessageBoxes().
MessageAnswer HeadlessBackend::ShowMessageBox(NativeWindow* owner, const std::string& caption,
                                              const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    RecordedMessageBox box{caption, text, icon, buttons, MessageAnswer::Ok};
    if (answerHandler) {
        box.answer = answerHandler(box);
    } else if (!answers_.empty()) {
        box.answer = answers_.front();
        answers_.pop_front();
    }
    // A box with just an OK button can give no other answer; a queued one is used up all the same.
    if (buttons == MessageButtons::Ok) box.answer = MessageAnswer::Ok;
    boxes_.push_back(box);
    // The box took the activation for as long as it was open.
    auto* window = static_cast<HeadlessWindow*>(owner);
    if (window && window == active_) {
        window->Client().Deactivated();
        window->Client().Activated();
    }
    return box.answer;
}

bool HeadlessBackend::ProcessEvents(bool)
{
    // No input arrives but what a test or a script delivers itself.
    PaintPending();
    return false;
}

void HeadlessBackend::PaintPending()
{
    // A window may close and go away while another paints; walk a copy.
    const auto windows = windows_;
    // The copy may point to windows already destroyed, so each is looked up in the live list
    // before it is touched. Windows opened meanwhile wait for the next round.
    for (auto* window : windows)
        if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) window->Update();
}

void HeadlessBackend::SetForeignWindowVisible(std::uintptr_t handle, bool visible)
{
    if (handle != 0) foreignVisible_[handle] = visible;
}

std::optional<bool> HeadlessBackend::ForeignWindowVisible(std::uintptr_t handle) const
{
    const auto it = foreignVisible_.find(handle);
    if (it == foreignVisible_.end()) return std::nullopt;
    return it->second;
}

// Measuring needs no drawing area, so one 1 by 1 surface is made at first use and kept.
Size HeadlessBackend::MeasureText(const std::string& text, const Font& font) const
{
    if (!rasterFactory_) return ImageSurface::FixedTextSize(text, font);
    if (!measuringSurface_) measuringSurface_ = rasterFactory_({1, 1});
    return measuringSurface_->MeasureText(text, font);
}

std::unique_ptr<RasterSurface> HeadlessBackend::CreateRasterSurface(Size size)
{
    if (rasterFactory_) return rasterFactory_(size);
    return std::make_unique<ImageSurface>(size);
}

// Runs from the window's destructor: the client gets no Deactivated, and no other window is
// activated.
void HeadlessBackend::Unregister(HeadlessWindow* window)
{
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (active_ == window) active_ = nullptr;
}

// The old client hears of the loss before the new one hears of the gain; active_ already names the
// new window when Activated runs.
void HeadlessBackend::Activate(HeadlessWindow* window)
{
    if (active_ == window) return;
    if (active_) active_->Client().Deactivated();
    active_ = window;
    window->Client().Activated();
}

void HeadlessBackend::Deactivate(HeadlessWindow* window)
{
    if (active_ != window) return;
    // Cleared before the client is told, so that the Activate below does not send a second
    // Deactivated. The search runs from the newest window back, and stops right after Activate
    // because the client's reaction may change the list.
    active_ = nullptr;
    window->Client().Deactivated();
    // The window system hands the activation to the next visible window.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (*it != window && (*it)->Visible()) {
            Activate(*it);
            break;
        }
}

}  // namespace scholing
