// The results database as a table on the terminal and as a CSV file for spreadsheets: a row per
// run with its parameters, outcome and (in the CSV) every figure as a column "<vessel>.<figure>".
#pragma once

#include <ostream>
#include <string>

#include "sim/campaign/results_db.h"

namespace sim {
namespace campaign {

void print_table(ResultsDb &db, std::ostream &out);
// False with a message on `err` when the file cannot be written.
bool write_csv(ResultsDb &db, const std::string &path, std::ostream &err);

}  // namespace campaign
}  // namespace sim
