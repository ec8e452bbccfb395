#pragma once
// The application object: title and icon, the one dispatcher every event handler runs
// through, the handler of uncaught errors, message boxes, modal loops, deferred actions and
// the automation of a call (playback script and transcript).
//
// Guarantees: no exception leaves Dispatch. A SilentAbort is swallowed without a trace; any
// other error goes to OnException when set, else to the standard error box. While a message
// box is open no input reaches a form.

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageBoxService.h"
#include "forms/Backend.h"
#include "forms/Image.h"

namespace scholing {

class Form;
class Playback;
class Transcript;

class Application : public MessageBoxService {
public:
    explicit Application(Backend& backend);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Backend& GetBackend() const { return backend_; }

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const Image& Icon() const { return icon_; }
    void SetIcon(const Image& icon);

    // Forms the application owns; they live until the application goes.
    template <class T, class... Args>
    T& CreateForm(Args&&... args)
    {
        auto form = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& result = *form;
        forms_.push_back(std::move(form));
        return result;
    }
    void Register(Form& form) { allForms_.push_back(&form); }
    void Unregister(Form& form);
    Form* ActiveForm() const;

    // Runs action, catching everything it raises. When the outermost dispatch ends, the
    // deferred actions run.
    void Dispatch(const std::function<void()>& action) noexcept;
    // What the user is about to act on is brought up to date first: told when a key goes down,
    // a mouse button is pressed or a system command comes, before any handler of it runs.
    // Must not raise.
    std::function<void()> BeforeUserInput;
    void UserInputBegins()
    {
        toldPaintFailure_.clear();
        if (BeforeUserInput) BeforeUserInput();
    }
    // A painting failed: tells it, unless it was told since the user last did something. The
    // window paints again whenever a box closes, and a store out of reach would box at every
    // painting.
    void HandlePaintFailure(const std::exception& error);
    // What happens to an error no handler caught.
    std::function<void(const std::exception&)> OnException;
    void HandleException(const std::exception& error);
    // The standard error box: error icon, OK, the title as caption, the message with a full
    // stop added when its last character sorts after the full stop.
    void ShowException(const std::exception& error);

    // A modal message box. Under playback the script answers; every box and its answer go to
    // the transcript.
    MessageAnswer Show(const std::string& text, MessageIcon icon, MessageButtons buttons) override;
    bool MessageBoxOpen() const { return messageBoxOpen_ > 0; }

    // Carried out after the input being handled now, in the order queued.
    void Defer(std::function<void()> action);
    void RunDeferred();

    void Beep() { backend_.Beep(); }

    // The modal loop of form: input from the playback script when one runs, else from the
    // backend. When the input ends (the script's last line, or a backend that can deliver no
    // more), the close box is pressed; a refused close hides the form all the same, after
    // telling it through OnPlaybackEndedOpen.
    void ShowModal(Form& form);

    // A call's automation (the files SCHOLING_PLAYBACK and SCHOLING_TRANSCRIPT name; empty for
    // none): a script whose lines are the input, and a file that gets one line per message
    // box, answer, caption change and page change. A script that cannot be read, or holds a
    // line it does not know, is reported and then ends as a finished script does.
    void StartAutomation(const std::string& scriptPath, const std::string& transcriptPath);
    void SetPlayback(std::unique_ptr<Playback> playback);
    void SetTranscript(std::unique_ptr<Transcript> transcript);
    // A transcript line, when a transcript is kept.
    void Record(const std::string& line);

    // A PNG of the form's surface as it stands.
    void SaveScreenshot(Form& form, const std::string& path);

private:
    void EndOfInput(Form& form);

    Backend& backend_;
    std::string title_ = "Scholing";
    Image icon_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::vector<Form*> allForms_;
    std::deque<std::function<void()>> deferred_;
    int dispatchDepth_ = 0;
    int messageBoxOpen_ = 0;
    std::string toldPaintFailure_;  // since the user last did something
    std::unique_ptr<Playback> playback_;
    std::unique_ptr<Transcript> transcript_;
};

}  // namespace scholing
