// Wires the installer's action registration into the action modules when the plug-in library is
// loaded. This file holds nothing else: it is part of a plug-in library (linked whole), not of
// the test programs, which call ZapojRegistraciAkci themselves where they need it.
#include "framework/installer/registrace.h"

namespace plg {
namespace {

const bool zapojeno = (ZapojRegistraciAkci(), true);

}  // namespace
}  // namespace plg
