#include "forms/WindowDescription.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/DBGrid.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Memo.h"
#include "forms/PageControl.h"
#include "forms/StatusBar.h"
#include "tablestore/Table.h"

namespace scholing {

namespace {

// A fill or a text as painted, in form client coordinates, cut to the clip in force.
struct Mark {
    bool text = false;
    Rect rect;
    Color color;                      // the fill's colour, the text's colour
    std::optional<Color> background;  // a text's own background
    std::string content;
};

// Keeps what a control paints; lines and pictures show no text and no colour of a state.
class Recorder final : public PaintDevice {
public:
    explicit Recorder(const Backend& backend) : backend_(backend) {}

    void SetClip(const Rect& clip) override { clip_ = clip; }
    void FillRect(const Rect& rect, Color color) override { Add({false, rect, color, std::nullopt, {}}); }
    void DrawLine(Point, Point, Color, int) override {}
    void DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background) override
    {
        const Size size = MeasureText(text, font);
        Add({true, Rect::FromBounds(origin.x, origin.y, size.width, size.height), font.color, background, text});
    }
    void DrawImage(Point, const Image&) override {}
    Size MeasureText(const std::string& text, const Font& font) const override
    {
        return backend_.MeasureText(text, font);
    }

    std::vector<Mark> Take() { return std::move(marks_); }

private:
    void Add(Mark mark)
    {
        mark.rect = mark.rect.Intersect(clip_);
        if (!mark.rect.IsEmpty()) marks_.push_back(std::move(mark));
    }

    const Backend& backend_;
    Rect clip_;
    std::vector<Mark> marks_;
};

struct Item {
    std::string text;
    std::optional<Color> background;
    std::optional<Color> foreground;
    bool current = false;
};

// A text whose colours are those of its control.
Item Plain(const std::string& text)
{
    return {text, std::nullopt, std::nullopt, false};
}

bool Covers(const Rect& outer, const Rect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// One control's painting, read back as the picture shows it.
class Drawing {
public:
    explicit Drawing(std::vector<Mark> marks) : marks_(std::move(marks)), shown_(marks_.size())
    {
        // A later fill, or text on a background of its own, over all of a text hides it.
        for (std::size_t i = 0; i < marks_.size(); ++i) {
            shown_[i] = marks_[i].text;
            for (std::size_t later = i + 1; shown_[i] && later < marks_.size(); ++later)
                if (Opaque(marks_[later]) && Covers(marks_[later].rect, marks_[i].rect)) shown_[i] = false;
        }
    }

    // The texts nothing painted over, in the order painted.
    std::vector<Item> Texts() const
    {
        std::vector<Item> items;
        for (std::size_t i = 0; i < marks_.size(); ++i)
            if (shown_[i]) items.push_back(TextItem(i));
        return items;
    }

    // The first shown text whose middle lies in area; else no text, on the colour there.
    Item In(const Rect& area) const
    {
        for (std::size_t i = 0; i < marks_.size(); ++i)
            if (shown_[i] && area.Contains(marks_[i].rect.Center())) return TextItem(i);
        return {{}, ColourAt(area.Center(), marks_.size()), std::nullopt, false};
    }

    // The colour of the first fill over all of area: what a control fills itself with.
    std::optional<Color> FillOver(const Rect& area) const
    {
        if (area.IsEmpty()) return std::nullopt;
        for (const Mark& mark : marks_)
            if (!mark.text && Covers(mark.rect, area)) return mark.color;
        return std::nullopt;
    }

private:
    static bool Opaque(const Mark& mark) { return !mark.text || mark.background; }

    Item TextItem(std::size_t index) const
    {
        const Mark& mark = marks_[index];
        return {mark.content, mark.background ? mark.background : ColourAt(mark.rect.Center(), index), mark.color,
                false};
    }

    // What was painted last at p before the mark at index.
    std::optional<Color> ColourAt(Point p, std::size_t before) const
    {
        for (std::size_t i = before; i-- > 0;) {
            const Mark& mark = marks_[i];
            if (Opaque(mark) && mark.rect.Contains(p)) return mark.text ? *mark.background : mark.color;
        }
        return std::nullopt;
    }

    std::vector<Mark> marks_;
    std::vector<bool> shown_;  // per mark: a text the picture shows
};

struct Colours {
    Color background;
    Color foreground;
};

std::string ClassName(const Control& control)
{
    const char* mangled = typeid(control).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string Quote(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        default: quoted += c;
        }
    }
    return quoted + '"';
}

std::string ColourText(const char* which, Color color)
{
    return std::string(which) + "=" + std::to_string(color.red) + "," + std::to_string(color.green) + "," +
           std::to_string(color.blue);
}

// The colours of whatever draws on or in a control: named where they differ from the control's.
void AddColours(std::vector<std::string>& fields, std::optional<Color> background, std::optional<Color> foreground,
                const Colours* inherited)
{
    if (background && (!inherited || *background != inherited->background)) fields.push_back(ColourText("bg", *background));
    if (foreground && (!inherited || *foreground != inherited->foreground)) fields.push_back(ColourText("fg", *foreground));
}

void AddItem(std::vector<std::string>& fields, const Item& item, const Colours& control)
{
    fields.push_back((item.current ? "*" : "") + Quote(item.text));
    AddColours(fields, item.background, item.foreground, &control);
}

class Describer {
public:
    explicit Describer(Form& form) : form_(form), backend_(form.GetApplication().GetBackend()) {}

    std::string Run()
    {
        Describe(form_, 0, nullptr, form_.ClientRect(), {});
        return text_;
    }

private:
    // parentClient: the part of the parent's client area the window shows, in form client
    // coordinates; parentOrigin: where that client area starts.
    void Describe(Control& control, int depth, const Colours* parent, const Rect& parentClient, Point parentOrigin)
    {
        const bool isForm = &control == &form_;
        const Rect bounds = isForm ? form_.ClientRect() : control.FormRect();
        const Rect visible = bounds.Intersect(parentClient);
        const Point origin = bounds.TopLeft();
        const Drawing drawing(PaintOf(control, visible, origin, false));

        const std::optional<Color> fill = drawing.FillOver(visible);
        const Colours own{fill ? *fill : parent ? parent->background : control.GetColor(), control.GetFont().color};

        std::vector<std::string> fields{control.Name().empty() ? "-" : control.Name(), ClassName(control),
                                        std::to_string(bounds.left) + "," + std::to_string(bounds.top) + "," +
                                            std::to_string(bounds.Width()) + "," + std::to_string(bounds.Height())};
        if (form_.ActiveControl() == &control) fields.push_back("focused");
        AddColours(fields, own.background, own.foreground, parent);

        const auto inControl = [&](const Rect& area) { return area.Offset(origin.x, origin.y).Intersect(visible); };
        if (isForm) {
            AddItem(fields, Plain(form_.Caption()), own);
        } else if (auto* grid = dynamic_cast<DBGrid*>(&control)) {
            AddGrid(fields, *grid, drawing, own, inControl(grid->DataArea()), origin);
        } else if (auto* bar = dynamic_cast<StatusBar*>(&control)) {
            if (!bar->SimplePanel())
                for (int i = 0; i < bar->PanelCount(); ++i) AddItem(fields, drawing.In(inControl(bar->PanelRect(i))), own);
        } else if (auto* pages = dynamic_cast<PageControl*>(&control)) {
            for (int i = 0; i < pages->PageCount(); ++i) {
                Item tab = drawing.In(inControl(pages->TabRect(i)));
                tab.current = i == pages->ActivePageIndex();
                AddItem(fields, tab, own);
            }
        } else if (auto* memo = dynamic_cast<Memo*>(&control)) {
            Recorder measuring(backend_);
            Canvas canvas(measuring, {});
            for (const std::string& line : memo->DisplayLines(canvas)) AddItem(fields, Plain(line), own);
        } else if (dynamic_cast<Edit*>(&control)) {
            AddItem(fields, drawing.In(visible), own);
        } else {
            for (const Item& item : drawing.Texts()) AddItem(fields, item, own);
        }
        if (!isForm)
            for (const Item& item : Drawing(PaintOf(control, parentClient, parentOrigin, true)).Texts())
                AddItem(fields, item, own);

        text_ += std::string(2 * depth, ' ');
        for (std::size_t i = 0; i < fields.size(); ++i) text_ += (i ? " " : "") + fields[i];
        text_ += '\n';

        const Rect client = control.ClientRect().Offset(origin.x, origin.y);
        for (Control* child : control.Children())
            if (child->Visible()) Describe(*child, depth + 1, &own, client.Intersect(visible), client.TopLeft());
    }

    void AddGrid(std::vector<std::string>& fields, DBGrid& grid, const Drawing& drawing, const Colours& own,
                 const Rect& data, Point origin) const
    {
        const auto cell = [&](const Rect& rect) { return rect.Offset(origin.x, origin.y).Intersect(data); };
        if (grid.Options().titles) {
            fields.push_back("titles");
            for (int column = 0; column < grid.ColumnCount(); ++column)
                if (const Rect title = cell(grid.TitleRect(column)); !title.IsEmpty())
                    AddItem(fields, drawing.In(title), own);
        }
        const Table* table = grid.DataSet();
        if (!table || !table->Active()) return;
        const int lines = std::min(grid.VisibleRowCount(), table->RowCount() - grid.TopRow());
        for (int line = 0; line < lines; ++line) {
            const int row = grid.TopRow() + line;
            fields.push_back("row " + std::to_string(row + 1));
            const bool current = row == table->CurrentRow();
            if (current) fields.push_back("current");
            for (int column = 0; column < grid.ColumnCount(); ++column) {
                const Rect area = cell(grid.CellRect(column, line));
                if (area.IsEmpty()) continue;
                Item item = drawing.In(area);
                item.current = current && column == grid.SelectedIndex();
                AddItem(fields, item, own);
            }
        }
    }

    // What control paints on itself (or, onParent, on its parent's surface at origin), cut to clip.
    std::vector<Mark> PaintOf(Control& control, const Rect& clip, Point origin, bool onParent)
    {
        Recorder recorder(backend_);
        Canvas canvas(recorder, clip);
        canvas.Translate(origin.x, origin.y);
        if (onParent) {
            control.PaintOnParent(canvas);
        } else {
            control.Paint(canvas);
        }
        return recorder.Take();
    }

    Form& form_;
    const Backend& backend_;
    std::string text_;
};

}  // namespace

std::string DescribeWindow(Form& form)
{
    return Describer(form).Run();
}

}  // namespace scholing
