// The form's focus: moving it, with the exits and enters it runs, and the tab order.

#include <algorithm>
#include <vector>

#include "base/Errors.h"
#include "forms/Form.h"

namespace scholing {

void Form::FocusControl(Control* target)
{
    if (target == activeControl_) return;
    if (target && (target->GetForm() != this || target == this || !target->CanFocus()))
        throw Error("Kan de focus niet geven aan een onzichtbaar of uitgeschakeld venster");
    Control* old = activeControl_;
    Control* common = old;
    while (common && common != this && !(target && common->Contains(target))) {
        common->DoExit();
        // An exit handler that moved the focus itself wins; one that only hid the control
        // being left (a grid its cell editor) does not stop the move.
        if (activeControl_ != old && activeControl_) return;
        common = common->Parent();
    }
    activeControl_ = target;
    if (old) old->Invalidate();
    if (!target) return;
    target->Invalidate();
    std::vector<Control*> path;
    for (Control* c = target; c && c != common && c != this; c = c->Parent()) path.push_back(c);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        (*it)->DoEnter();
        if (activeControl_ != target) return;  // an enter handler moved the focus on
    }
}

namespace {
void CollectTabOrder(const Control& parent, std::vector<Control*>& out)
{
    for (Control* child : parent.TabList()) {
        out.push_back(child);
        CollectTabOrder(*child, out);
    }
}
}  // namespace

Control* Form::FindNextControl(Control* current, bool forward) const
{
    std::vector<Control*> order;
    CollectTabOrder(*this, order);
    if (order.empty()) return nullptr;
    const int count = static_cast<int>(order.size());
    const auto found = std::find(order.begin(), order.end(), current);
    int start = found == order.end() ? (forward ? -1 : count) : static_cast<int>(found - order.begin());
    for (int step = 1; step <= count; ++step) {
        const int index = ((start + (forward ? step : -step)) % count + count) % count;
        Control* candidate = order[index];
        if (candidate != current && candidate->TabStop() && candidate->CanFocus()) return candidate;
    }
    return nullptr;
}

void Form::SelectNext(Control* current, bool forward)
{
    if (Control* next = FindNextControl(current, forward)) FocusControl(next);
}

}  // namespace scholing
