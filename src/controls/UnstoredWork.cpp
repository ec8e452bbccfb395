/*
 * Gathers what is still pending in the two tables and words it as a Dutch question to the user.
 * FindUnstoredWork reads the tables without changing them; LeaveWithoutStoringQuestion then works
 * from that result alone, adding a list item for a pending line and one for pending answers. The
 * item about the totals appears in every case.
 */
#include "controls/UnstoredWork.h"

#include "tablestore/Table.h"

namespace scholing {

namespace {

std::string LineText(const UnstoredLine& line)
{
    // Empty parts are left out together with their punctuation. A new line with description Boek,
    // category 1 and amount 25 reads: de nieuwe regel "Boek" (categorie 1, bedrag 25). Without a
    // category the brackets hold just "bedrag 25".
    std::string text = line.isNew ? "de nieuwe regel" : "de wijziging van de regel";
    if (!line.description.empty()) text += " \"" + line.description + "\"";
    std::string details;
    if (!line.category.empty()) details = "categorie " + line.category;
    if (!line.amount.empty()) details += (details.empty() ? "bedrag " : ", bedrag ") + line.amount;
    if (!details.empty()) text += " (" + details + ")";
    return text;
}

}  // namespace

UnstoredWork FindUnstoredWork(const Table& lines, const Table& answers)
{
    UnstoredWork work;
    // A table that is merely browsing has nothing pending, so its current line is not reported.
    // While editing, the Insert state tells a new line from a changed one.
    if (lines.Editing()) {
        work.line = UnstoredLine{lines.State() == DataSetState::Insert, lines.FieldByName("CAT").DisplayText(),
                                 lines.FieldByName("OMSCHRIJVING").DisplayText(),
                                 lines.FieldByName("BEDRAG").DisplayText()};
    }
    work.answers = answers.Editing();
    return work;
}

std::string LeaveWithoutStoringQuestion(const UnstoredWork& work)
{
    // The buttons are the system's, named in its language: the text names only OK.
    std::string text = "De gegevens kunnen nog steeds niet worden opgeslagen.\n\nAfsluiten zonder op te slaan? Dan gaat "
                       "verloren:\n";
    if (work.line) text += "- " + LineText(*work.line) + "\n";
    if (work.answers) text += "- de gewijzigde antwoorden over het aandeel van de partner en de dubbele drempel\n";
    text += "- het bijwerken van de studiekosten in de aangifte; daar blijven de bedragen van voor deze wijzigingen "
            "staan\n\nRegels die al zijn opgeslagen, blijven bewaard. Kies OK om af te sluiten zonder op te slaan, "
            "of annuleer om in het venster te blijven.";
    return text;
}

}  // namespace scholing
