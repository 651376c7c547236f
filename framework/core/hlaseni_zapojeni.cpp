// Wires the messages into the run method when the plug-in library is loaded. This file holds
// nothing else: it is part of a plug-in library (linked whole), not of the test programs, which
// call ZapojHlaseniDoVolani themselves where they need it.
#include "framework/core/hlaseni.h"

namespace plg {
namespace {

const bool zapojeno = (ZapojHlaseniDoVolani(), true);

}  // namespace
}  // namespace plg
