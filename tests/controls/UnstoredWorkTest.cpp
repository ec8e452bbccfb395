// The question before leaving without storing names exactly what would be lost.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/UnstoredWork.h"

namespace scholing {
namespace {

// Builds the question for several states of pending work and searches it for parts that must and
// must not occur. The work is an optional line plus a flag for changed answers, and each
// contributes its own row. The rows about the totals and the stored lines depend on neither, so
// they are checked in every case.
TEST(UnstoredWorkTest, TheQuestionNamesTheLineTheAnswersAndTheTotals)
{
    const struct {
        const char* what;
        // In the line, true means new and false changed; category, description and amount follow
        // as text, and an empty one is left out of the row.
        UnstoredWork work;
        // The parts end in a line break, so a match also proves that nothing more follows on that
        // row.
        std::vector<std::string> named;
        std::vector<std::string> notNamed;
    } cases[] = {
        {"a new line", {UnstoredLine{true, "1", "Boek", "2.000"}, false},
         {"- de nieuwe regel \"Boek\" (categorie 1, bedrag 2.000)\n"}, {"antwoorden"}},
        {"a changed line", {UnstoredLine{false, "4", "Cursus", "-100"}, false},
         {"- de wijziging van de regel \"Cursus\" (categorie 4, bedrag -100)\n"}, {"nieuwe regel"}},
        {"a line with only its amount", {UnstoredLine{true, "", "", "50"}, false},
         {"- de nieuwe regel (bedrag 50)\n"}, {"categorie"}},
        {"a line with nothing typed yet", {UnstoredLine{true, "", "", ""}, false}, {"- de nieuwe regel\n"}, {"()"}},
        {"the answers", {std::nullopt, true},
         {"- de gewijzigde antwoorden over het aandeel van de partner en de dubbele drempel\n"}, {"regel \""}},
        {"nothing pending but the totals", {std::nullopt, false}, {}, {"regel \"", "antwoorden"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string question = LeaveWithoutStoringQuestion(c.work);
        for (const std::string& part : c.named) EXPECT_NE(question.find(part), std::string::npos) << question;
        // For the line without any text, "()" would reveal brackets left standing around nothing.
        for (const std::string& part : c.notNamed) EXPECT_EQ(question.find(part), std::string::npos) << question;
        EXPECT_NE(question.find("- het bijwerken van de studiekosten in de aangifte"), std::string::npos);
        EXPECT_NE(question.find("Regels die al zijn opgeslagen, blijven bewaard."), std::string::npos);
        EXPECT_NE(question.find("OK om af te sluiten zonder op te slaan"), std::string::npos);
    }
}

}  // namespace
}  // namespace scholing
