/*
 * Runs event handlers, message boxes and modal loops for the forms, with errors and deferred work
 * handled centrally. Dispatch turns an exception that escapes a handler into a message box or an
 * OnException call, and empties the deferred queue once the outermost dispatch ends. ShowModal
 * alternates between that queue and input, taken from the script while playback_ is set and from
 * the backend otherwise. Show follows the same switch for its answers, so installing or resetting
 * playback_ changes both.
 */
#include "forms/Application.h"

#include <algorithm>

#include "base/Errors.h"
#include "forms/Canvas.h"
#include "forms/Form.h"
#include "forms/Playback.h"
#include "forms/Transcript.h"

namespace scholing {

Application::Application(Backend& backend) : backend_(backend) {}

// Destroys the owned forms newest first, while the other members still exist. allForms_ and
// transcript_ are declared after forms_, so plain member destruction would take them away before
// the forms.
Application::~Application()
{
    while (!forms_.empty()) forms_.pop_back();
}

void Application::SetIcon(const Image& icon)
{
    icon_ = icon;
    for (Form* form : allForms_) form->Native().SetIcon(icon_);
}

void Application::Unregister(Form& form)
{
    allForms_.erase(std::remove(allForms_.begin(), allForms_.end(), &form), allForms_.end());
}

Form* Application::ActiveForm() const
{
    for (Form* form : allForms_)
        if (form->Active()) return form;
    return nullptr;
}

void Application::Dispatch(const std::function<void()>& action) noexcept
{
    ++dispatchDepth_;
    try {
        action();
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(Error("Onbekende fout"));
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) RunDeferred();
}

void Application::HandleException(const std::exception& error)
{
    if (dynamic_cast<const SilentAbort*>(&error)) return;
    try {
        if (OnException) {
            OnException(error);
        } else {
            ShowException(error);
        }
    } catch (const SilentAbort&) {
    } catch (const std::exception& inner) {
        // The handler itself failed: show that error, never loop.
        try {
            ShowException(inner);
        } catch (...) {
        }
    } catch (...) {
    }
}

void Application::HandlePaintFailure(const std::exception& error)
{
    if (error.what() == toldPaintFailure_) return;
    // Noted before the error is shown, because closing the box paints the window again and the
    // same failure must then stop at the comparison above.
    toldPaintFailure_ = error.what();
    HandleException(error);
}

void Application::ShowException(const std::exception& error)
{
    std::string text = error.what();
    // Compares byte values: "Fout" becomes "Fout.", while a text ending in "." or "!" stays as it
    // is. The cast makes UTF-8 bytes above 127 count as greater than the full stop where char is
    // signed.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    Show(text, MessageIcon::Error, MessageButtons::Ok);
}

MessageAnswer Application::Show(const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    if (transcript_) transcript_->MessageBox(text, icon, buttons);
    Form* owner = ActiveForm();
    MessageAnswer answer = MessageAnswer::Ok;
    ++messageBoxOpen_;
    try {
        if (playback_) {
            answer = playback_->TakeAnswer();
            // An OK-only box still uses up a script answer, but whatever the script says the
            // result is Ok.
            if (buttons == MessageButtons::Ok) answer = MessageAnswer::Ok;
        } else {
            answer = backend_.ShowMessageBox(owner ? &owner->Native() : nullptr, title_, text, icon, buttons);
        }
    } catch (...) {
        --messageBoxOpen_;
        throw;
    }
    --messageBoxOpen_;
    if (transcript_) transcript_->Answer(answer);
    // No real box took the activation: give the owner what closing one would.
    if (playback_ && owner) {
        owner->Input().Deactivated();
        owner->Input().Activated();
    }
    return answer;
}

void Application::Defer(std::function<void()> action)
{
    deferred_.push_back(std::move(action));
    backend_.Wake();
}

void Application::RunDeferred()
{
    while (!deferred_.empty()) {
        // Taken off the queue before it runs: at depth zero the nested Dispatch drains the queue
        // again when it ends, and would otherwise run the same action twice.
        auto action = std::move(deferred_.front());
        deferred_.pop_front();
        Dispatch(action);
    }
}

void Application::ShowModal(Form& form)
{
    form.ShowForm();
    while (form.IsShown()) {
        RunDeferred();
        // A deferred action may have hidden the form; waiting for input after that could block the
        // loop although its work is done.
        if (!form.IsShown()) break;
        if (playback_) {
            backend_.ProcessEvents(false);
            if (!form.IsShown()) break;
            bool stepped = false;
            // Dispatch swallows what Step raises, so stepped then stays false and a failing step
            // ends the script as its last line does.
            Dispatch([&] { stepped = playback_->Step(form); });
            if (!stepped) EndOfInput(form);
        } else if (!backend_.ProcessEvents(true)) {
            EndOfInput(form);
        }
    }
    RunDeferred();
}

void Application::EndOfInput(Form& form)
{
    // Boxes the close raises still get their answers the script's way (OK).
    if (form.IsShown()) form.Input().SystemCommandRequested(SystemCommand::Close);
    RunDeferred();
    if (form.IsShown()) {
        Record("playback-ended-open");
        Dispatch([&] {
            if (form.OnPlaybackEndedOpen) form.OnPlaybackEndedOpen(form);
        });
        form.HideForm();
    }
    // Once the script is done, what follows is the user's again.
    playback_.reset();
}

void Application::StartAutomation(const std::string& scriptPath, const std::string& transcriptPath)
{
    playback_.reset();
    transcript_.reset();
    Dispatch([&] {
        // Opened before the script is read, so that a box about an unreadable script is recorded
        // too.
        if (!transcriptPath.empty()) transcript_ = std::make_unique<Transcript>(transcriptPath);
        if (!scriptPath.empty()) {
            try {
                playback_ = std::make_unique<Playback>(Playback::FromFile(scriptPath));
            } catch (const Error&) {
                // An unattended run must not wait for a user: the error's box is answered
                // as the script's boxes are, and the empty script ends the call at once.
                playback_ = std::make_unique<Playback>();
                throw;
            }
        }
    });
}

void Application::SetPlayback(std::unique_ptr<Playback> playback)
{
    playback_ = std::move(playback);
}

void Application::SetTranscript(std::unique_ptr<Transcript> transcript)
{
    transcript_ = std::move(transcript);
}

void Application::Record(const std::string& line)
{
    if (transcript_) transcript_->Write(line);
}

void Application::SaveScreenshot(Form& form, const std::string& path)
{
    const Size size = form.Native().SurfaceSize();
    auto surface = backend_.CreateRasterSurface(size);
    const Rect all{0, 0, size.width, size.height};
    Canvas canvas(*surface, all);
    form.PaintSurface(canvas, all);
    surface->WritePng(path);
}

}  // namespace scholing
