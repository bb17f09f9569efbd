// BASIC sequential files on numbered channels.
#include "runlib/b2c.h"

struct _iSCB2C::Channel {
  int fd = -1;
};

void _iSCB2C::CLOSE(long channel) { channels_.erase(channel); }
void _iSCB2C::CLOSE() { channels_.clear(); }
void _iSCB2C::OPEN(const SCString&, long, const SCString&) { rt::RaiseBasicError(5, "OPEN"); }
void _iSCB2C::LINE_INPUT(long, SCString&) { rt::RaiseBasicError(52, "LINE_INPUT"); }
void _iSCB2C::PRINTFILE(long, const SCString&, bool) { rt::RaiseBasicError(52, "PRINTFILE"); }
void _iSCB2C::PUT(long, const SCString&) { rt::RaiseBasicError(52, "PUT"); }
bool _iSCB2C::EOFILE(long) { rt::RaiseBasicError(52, "EOF"); }
long _iSCB2C::LOF(long) { rt::RaiseBasicError(52, "LOF"); }
void _iSCB2C::KILL(const SCString&) { rt::RaiseBasicError(5, "KILL"); }
void _iSCB2C::RENAME(const SCString&, const SCString&) { rt::RaiseBasicError(5, "RENAME"); }
SCString _iSCB2C::DIR(const SCString&) { rt::RaiseBasicError(5, "DIR"); }
