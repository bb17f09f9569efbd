// What a deliverable offers to other deliverables and to the host: the one
// marker for exported declarations. Modules and the code of common/ are
// compiled with hidden visibility, so only what carries ERP_EXPORT (entry
// functions, the business functions other modules call) leaves a library.
//
// A common/ library is contained in several modules as a copy of its own; it
// is compiled with ERP_HIDDEN_COPY, which makes ERP_EXPORT mark nothing, so
// each copy stays inside its module. A variant compiled without it exports
// the same declarations (the module that offers them to the others links
// that one).
//
// Not for: the runtime libraries, whose whole interface is exported.
#pragma once

#if defined(ERP_HIDDEN_COPY)
#define ERP_EXPORT
#else
#define ERP_EXPORT __attribute__((visibility("default")))
#endif

// An entry function found by name (dlsym): C linkage, exported.
#define ERP_EXPORT_C extern "C" ERP_EXPORT
