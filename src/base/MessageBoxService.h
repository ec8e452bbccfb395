#pragma once
// Modal message boxes, as lower layers ask for them; the window's toolkit provides them.

#include <string>

namespace scholing {

enum class MessageIcon { Error, Warning, Question, Information };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows text (line breaks as "\n") and waits for the answer; the caption is the
    // application's title.
    virtual MessageAnswer Show(const std::string& text, MessageIcon icon, MessageButtons buttons) = 0;
};

}  // namespace scholing
