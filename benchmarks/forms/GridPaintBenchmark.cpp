// Painting a data grid costs what its lines on screen cost, not what its table holds: a grid
// on 100,000 rows should paint within 1.5 times the cost of one on 10 rows.
//
//   build/linux/bin/forms_grid_benchmark
//
// PaintGrid, the measure of that goal, paints the same screen again. JumpAndPaint moves between
// the first and the last line before each paint, so it adds what the table store needs to
// find the far end of the set and fetch the lines there anew.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/DBGrid.h"
#include "forms/Form.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/RecordingDevice.h"
#include "tablestore/AliasRegistry.h"
#include "tablestore/DataSource.h"
#include "tablestore/Field.h"
#include "tablestore/Table.h"
#include "tablestore/Session.h"

namespace scholing {
namespace {

namespace fs = std::filesystem;

void Exec(sqlite3* db, const std::string& sql)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

// A table of rows lines behind its own alias, and a form with a grid of ten lines on it.
class GridOnTable {
public:
    explicit GridOnTable(int rows)
        : directory_(fs::temp_directory_path() / ("scholing-gridbench-" + std::to_string(rows))),
          alias_("GRIDBENCH" + std::to_string(rows)),
          application_(backend_),
          form_(application_.CreateForm<Form>("BenchForm")),
          grid_(form_.Make<DBGrid>(&form_, "DBGrid1"))
    {
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        const std::string aliasFile = (fs::temp_directory_path() / "scholing-gridbench-aliases.ini").string();
        session_.SetAliasFile(aliasFile);
        RegisterAlias(aliasFile, alias_, directory_.string());
        sqlite3* db = nullptr;
        sqlite3_open((directory_ / "database.sqlite3").c_str(), &db);
        Exec(db, "CREATE TABLE \"Regels.db\" (NR INTEGER PRIMARY KEY AUTOINCREMENT, CAT TEXT, OMSCHRIJVING TEXT, "
                 "BEDRAG REAL)");
        Exec(db, "BEGIN");
        for (int n = 1; n <= rows; ++n)
            Exec(db, "INSERT INTO \"Regels.db\" (CAT, OMSCHRIJVING, BEDRAG) VALUES ('1', 'Regel " + std::to_string(n) +
                         "', " + std::to_string(n) + ")");
        Exec(db, "COMMIT");
        sqlite3_close(db);

        table_.SetSession(&session_);
        table_.SetDatabaseName(alias_);
        table_.SetTableName("Regels");
        table_.AddField("NR", FieldType::AutoIncrement);
        table_.AddField("CAT", FieldType::Text, 1);
        table_.AddField("OMSCHRIJVING", FieldType::Text, 70);
        table_.AddField("BEDRAG", FieldType::Money).SetDisplayFormat("#,0");
        source_.SetDataSet(&table_);
        table_.Open();

        form_.SetClientSize(630, 479);
        grid_.SetBounds(0, 0, 620, 241);
        grid_.SetDefaultRowHeight(20);
        grid_.SetDataSource(&source_);
        for (const char* field : {"CAT", "OMSCHRIJVING", "BEDRAG"}) grid_.AddColumn(field);
        grid_.OnDrawColumnCell = [](DBGrid& grid, Canvas& canvas, const Rect& rect, int column, DBGridColumn& col,
                                    GridDrawState state) {
            if (grid.ActiveRecord() + 1 == grid.Row()) canvas.SetBrushColor({0, 114, 168});
            grid.DefaultDrawColumnCell(canvas, rect, column, col, state);
        };
        form_.ShowForm();
    }

    ~GridOnTable()
    {
        table_.Close();
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    Table& GetTable() { return table_; }

    void Paint()
    {
        device_.Clear();
        Canvas canvas(device_, {0, 0, grid_.Width(), grid_.Height()});
        grid_.Paint(canvas);
        benchmark::DoNotOptimize(device_.Operations().data());
    }

private:
    fs::path directory_;
    std::string alias_;
    Session session_;
    Table table_{"Tbl_Regels"};
    DataSource source_{"DtSrc_Regels"};
    HeadlessBackend backend_;
    Application application_;
    Form& form_;
    DBGrid& grid_;
    RecordingDevice device_;
};

void PaintGrid(benchmark::State& state)
{
    GridOnTable grid(static_cast<int>(state.range(0)));
    grid.Paint();
    for (auto _ : state) grid.Paint();
}

void JumpAndPaint(benchmark::State& state)
{
    GridOnTable grid(static_cast<int>(state.range(0)));
    bool atEnd = false;
    for (auto _ : state) {
        if (atEnd) {
            grid.GetTable().First();
        } else {
            grid.GetTable().Last();
        }
        atEnd = !atEnd;
        grid.Paint();
    }
}

BENCHMARK(PaintGrid)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(JumpAndPaint)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scholing

BENCHMARK_MAIN();
