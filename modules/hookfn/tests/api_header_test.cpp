// The module-facing header brings every exported business function: the
// functions its headers declare as exports are the functions the built
// library exports, no more and no fewer; those with C names are found by
// their names at the addresses the declarations give.
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "hookfn/hookfn_api.h"
#include "runlib/company.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Names of the functions declared as exports (ERP_EXPORT, ERP_EXPORT_C) in
// `header` of `dir` (its own and, with `follow`, those of the headers it
// includes from the same folder); `cNames` gets those declared extern "C".
std::set<std::string> DeclaredExports(const std::filesystem::path& dir, const std::string& header, bool follow,
                                      std::set<std::string>& cNames) {
  std::set<std::string> names;
  std::string text = ReadFile(dir / header);
  EXPECT_FALSE(text.empty()) << dir / header;
  const std::regex include(R"re(#include\s+"hookfn/([\w.]+)")re");
  const std::regex decl(R"re((extern\s+"C"\s+ERP_EXPORT|ERP_EXPORT_C|ERP_EXPORT)\s+[^;(#]*?\b(\w+)\s*\()re");
  std::vector<std::string> texts{text};
  if (follow)
    for (std::sregex_iterator i(text.begin(), text.end(), include), e; i != e; ++i) {
      texts.push_back(ReadFile(dir / (*i)[1].str()));
      EXPECT_FALSE(texts.back().empty()) << (*i)[1];
    }
  for (const std::string& t : texts)
    for (std::sregex_iterator d(t.begin(), t.end(), decl), e; d != e; ++d) {
      std::string name = (*d)[2].str();
      if (name.rfind("__", 0) == 0) continue;  // the macro's own definition
      names.insert(name);
      if ((*d)[1].str() != "ERP_EXPORT") cNames.insert(name);
    }
  return names;
}

// The function name of a symbol: a C name as it stands, a C++ name
// demangled and cut to the name before its argument list, without scope.
std::string FunctionName(const std::string& symbol) {
  if (symbol.rfind("_Z", 0) != 0) return symbol;
  int status = 0;
  char* d = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !d) return symbol;
  std::string s = d;
  std::free(d);
  s = s.substr(0, s.find('('));
  size_t scope = s.rfind("::");
  return scope == std::string::npos ? s : s.substr(scope + 2);
}

// Names of the functions the ELF shared library `file` exports: defined
// global functions of default visibility in its dynamic symbol table
// (inline code of other libraries is weak and not counted); `cNames` gets
// those exported under a C name.
std::set<std::string> ExportedFunctions(const std::string& file, std::set<std::string>& cNames) {
  std::set<std::string> names;
  std::string img = ReadFile(file);
  if (img.size() < sizeof(Elf64_Ehdr) || std::memcmp(img.data(), ELFMAG, SELFMAG) != 0 ||
      img[EI_CLASS] != ELFCLASS64) {
    ADD_FAILURE() << file << " is not a 64-bit ELF file";
    return names;
  }
  Elf64_Ehdr eh;
  std::memcpy(&eh, img.data(), sizeof eh);
  auto section = [&](size_t i) {
    Elf64_Shdr sh;
    std::memcpy(&sh, img.data() + eh.e_shoff + i * eh.e_shentsize, sizeof sh);
    return sh;
  };
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh = section(i);
    if (sh.sh_type != SHT_DYNSYM) continue;
    Elf64_Shdr strtab = section(sh.sh_link);
    for (size_t off = 0; off + sizeof(Elf64_Sym) <= sh.sh_size; off += sizeof(Elf64_Sym)) {
      Elf64_Sym sym;
      std::memcpy(&sym, img.data() + sh.sh_offset + off, sizeof sym);
      if (sym.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(sym.st_info) != STT_FUNC ||
          ELF64_ST_BIND(sym.st_info) != STB_GLOBAL || ELF64_ST_VISIBILITY(sym.st_other) != STV_DEFAULT)
        continue;
      std::string symbol = img.data() + strtab.sh_offset + sym.st_name;
      if (symbol.rfind("_", 0) == 0 && symbol.rfind("_Z", 0) != 0) continue;  // reserved names
      names.insert(FunctionName(symbol));
      if (symbol.rfind("_Z", 0) != 0) cNames.insert(symbol);
    }
  }
  return names;
}

}  // namespace

TEST(HookfnApi, ExportsAreDeclaredTogether) {
  erptest::TestCompany co;  // knows the source folder
  // The built module library (the test itself runs on the module's objects).
  const std::string library = std::string(ERP_MODULE_DIR) + "/libhookfn.so";
  const std::filesystem::path module = rt::SourceRoot() / "modules" / "hookfn";

  std::set<std::string> declaredC, internalC, exportedC;
  std::set<std::string> declared = DeclaredExports(module / "include" / "hookfn", "hookfn_api.h", true, declaredC);
  // The routes of the function table are exported for the module's own tests only.
  std::set<std::string> internal = DeclaredExports(module, "internal.h", false, internalC);
  std::set<std::string> exported = ExportedFunctions(library, exportedC);
  // Functions that modules call are among them.
  for (const char* name : {"KopfupdEKA", "Belegnummer", "Vesr", "AEstatAUF", "Statistik", "KA_AB_Abgleich",
                           "PreisVorbelegen", "Metallzuschlag", "StandortWert", "DbsZugriff"})
    EXPECT_TRUE(declared.count(name)) << name << " is not declared in hookfn_api.h";
  for (const std::string& name : declared) EXPECT_TRUE(exported.count(name)) << name << " is declared, not exported";
  for (const std::string& name : exported)
    EXPECT_TRUE(declared.count(name) || internal.count(name)) << name << " is exported, not declared";
  for (const std::string& name : internal) EXPECT_FALSE(declared.count(name)) << name << " is internal";
  EXPECT_EQ(declaredC, exportedC) << "the functions with C names";

  // Those with C names are found by their names in the library.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  for (const std::string& name : declaredC) EXPECT_NE(dlsym(handle, name.c_str()), nullptr) << name;
  dlclose(handle);
}
