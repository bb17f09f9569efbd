// The message catalogue. Company messages (keys of up to 7 characters such
// as "F000007", "M000023", "Q435010") are record type 2 of the company
// database: 96 characters, key in 1-7, text from 8, each "@" a placeholder for
// the next parameter. They are seeded from the text files under
// <source root>/data/messages when a company is created or found empty.
// System texts (keys with a group such as "SYS_201", "Txt_Yes", "EKA_CREATE")
// come from the same files and are read from there once per process.
//
// File format (CP850 or UTF-8 text, one message a line):
//   KEY<blanks>text with @ placeholders
//   "#" starts a comment line; blank lines are ignored.
#pragma once
#include <string>
#include <vector>

#include "runlib/scstring.h"

class SCSysMsg {
 public:
  // Catalogue text of `key` into text: 1 found, 0 missing (then text =
  // "Message <key> not found", which starts with "Messa"). The flag is
  // accepted and ignored.
  static long StdQueryMessage(const char* key, SCString& text, long flag = 1);
  // Text `key` of a message group ("Txt", "EKA", "SYS", ...): key GROUP_key.
  static long StdQueryMessage(const char* group, const char* key, SCString& text, long flag = 1);
  static long StdQueryMessage(const char* group, long number, SCString& text, long flag = 1);
  // Fills the "@" placeholders of text in order with p1..p5 (an "@" beyond
  // the last given parameter becomes ""). Returns 0.
  static long CompleteMessage(SCString& text, const SCString& p1 = "", const SCString& p2 = "",
                              const SCString& p3 = "", const SCString& p4 = "", const SCString& p5 = "");
  // Standard "required format" switch of the message layer (kept only).
  static long StdQueryRequiredFormat();
  static void StdSetRequiredFormat(long f);
};

// Catalogue text of a message key (company catalogue first, then system
// texts); "" when missing.
SCString SvcGetMeldung(const SCString& key);
// Same with the application's company: 0 found, 1 missing.
long SvcGetMeldung(long appl, const SCString& key, SCString& text);

namespace rt {
class Company;
// Catalogue text of `key` with its "@" placeholders filled from params, for
// the application's company (appl 0 = current/default company). Missing key:
// "Message <key> not found" (and found = false).
std::string MessageText(long appl, const std::string& key, const std::vector<std::string>& params = {},
                        bool* found = nullptr);
std::string MessageText(const std::string& key, const std::vector<std::string>& params = {});
// The raw catalogue text (placeholders kept); false when missing.
bool FindMessage(long appl, const std::string& key, std::string& text);
// Fills "@" placeholders in order.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& params);
// True when key looks like a catalogue key ([FMQ] + 3 of [0-9A-Z] + 3 digits).
bool IsMessageKey(const std::string& key);
// Seeds record type 2 of the company from the catalogue files when it holds
// no message yet; returns the number of messages written.
long SeedMessages(Company& company);
// All messages of the catalogue files (key -> text), as loaded for the process.
const std::vector<std::pair<std::string, std::string>>& CatalogueFileMessages();
}  // namespace rt
