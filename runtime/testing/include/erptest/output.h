// What a test company's runs left behind, for comparing: the printed lists
// of a print channel, the message boxes shown by key, and golden files kept
// in the source tree.
//
//   EXPECT_EQ(erptest::PrintedText(co, 1),
//             erptest::Golden("modules/doclst/tests/golden/angebote.txt", erptest::PrintedText(co, 1)));
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "erptest/company.h"

namespace erptest {

// The print files of channel `channel` (".._K<channel>.txt" under print/),
// in the order they were written.
std::vector<fs::path> PrintFiles(const TestCompany& co, int channel);
// Their texts one after the other, without CRs and form feeds.
std::string PrintedText(const TestCompany& co, int channel);
// How many message boxes of `key` were shown.
size_t BoxCount(const TestCompany& co, const std::string& key);
// The golden file at `relPath` below the source root. With ERP_UPDATE_GOLDEN
// set it is first written from `actual` (review the change before
// committing); a missing file reads as empty.
std::string Golden(const std::string& relPath, const std::string& actual);

}  // namespace erptest
