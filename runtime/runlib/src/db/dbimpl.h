// Internals shared by the dictionary and the record store (not a public
// header): the loaded dictionary object.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "runlib/company.h"
#include "runlib/dd.h"

namespace rt {
namespace dd {

struct Dictionary {
  Dictionary() = default;
  Dictionary(const Dictionary& o) : tables(o.tables) {}
  std::map<long, std::shared_ptr<TableDef>> tables;
  std::vector<const TableDef*> byRt;  // rt < 1000 -> table (built by Index)
  std::mutex tkMu;
  std::map<long, std::unique_ptr<SCKTable>> tkCache;
  void Index();
  const TableDef* Find(long rt) const;
};

// The dictionary of a company (process dictionary + company override).
std::shared_ptr<Dictionary> ForCompany(Company& c);
// Changes whenever the process dictionary is replaced; while it stays the
// same, ForCompany gives a company the dictionary it gave before.
long DictionaryGeneration();

}  // namespace dd
}  // namespace rt
