#pragma once
// Stand-ins for what the window lends the data module: each records what it was asked.

#include <string>
#include <vector>

#include "DataModule/ExpenseGridHook.h"
#include "DataModule/InfoTextHook.h"
#include "DataModule/TableStateHook.h"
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

class RecordingGrid : public ExpenseGridHook {
public:
    void GridToFirstColumn() override { ++toFirstColumn; }
    void FocusGrid() override { ++focused; }
    int toFirstColumn = 0;
    int focused = 0;
};

struct ShownState {
    const Table* table;
    DataSetState state;  // the table's state when it was shown

    bool operator==(const ShownState&) const = default;
};

class RecordingStatus : public TableStateHook {
public:
    void ShowTableState(const Table& table) override { shown.push_back({&table, table.State()}); }
    std::vector<ShownState> shown;
};

class RecordingInfoText : public InfoTextHook {
public:
    void SetText(const std::string& value) override
    {
        text = value;
        ++times;
    }
    std::string text;
    int times = 0;
};

}  // namespace scholing
