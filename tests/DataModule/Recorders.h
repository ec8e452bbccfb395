#pragma once
// Stand-ins for the window: message boxes answered and written down, and the data module's
// events recorded.

#include <string>
#include <vector>

#include "DataModule/TDataModule1.h"
#include "base/MessageBoxService.h"
#include "tablestore/Table.h"

namespace scholing {

struct ShownMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;

    bool operator==(const ShownMessage&) const = default;
};

class RecordingMessages : public MessageBoxService {
public:
    MessageAnswer Show(const std::string& text, MessageIcon icon, MessageButtons buttons) override
    {
        shown.push_back({text, icon, buttons});
        return MessageAnswer::Ok;
    }
    std::vector<ShownMessage> shown;
};

struct ShownState {
    const Table* table;
    DataSetState state;  // the table's state when it was shown

    bool operator==(const ShownState&) const = default;
};

// What the data module raised while bound.
struct RecordedEvents {
    void Bind(TDataModule1& dm)
    {
        dm.OnNewRecord = [this] { ++newRecords; };
        dm.OnExpenseStateChange = [this](const Table& t) { expenseStates.push_back({&t, t.State()}); };
        dm.OnShareStateChange = [this](const Table& t) { shareStates.push_back({&t, t.State()}); };
        dm.OnInfoText = [this](const std::string& text) { infoText = text; };
    }

    int newRecords = 0;
    std::vector<ShownState> expenseStates;
    std::vector<ShownState> shareStates;
    std::string infoText;
};

}  // namespace scholing
