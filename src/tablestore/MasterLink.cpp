/*
 * Turns each activation, data set change or master field edit heard on the link into one
 * MasterChanged call on the detail table.
 */
#include "tablestore/MasterLink.h"

#include <algorithm>
#include <cctype>

#include "tablestore/Field.h"
#include "tablestore/Table.h"

namespace scholing {

void MasterLink::ActiveChanged()
{
    detail_.MasterChanged();
}

void MasterLink::DataSetChanged()
{
    detail_.MasterChanged();
}

void MasterLink::RecordChanged(Field& field)
{
    const std::string& name = field.FieldName();
    const std::string& master = detail_.masterFields_;
    // Equal lengths are checked first because std::equal reads as many characters of master as
    // name has.
    const bool same = name.size() == master.size() && std::equal(name.begin(), name.end(), master.begin(), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
    if (same) detail_.MasterChanged();
}

}  // namespace scholing
