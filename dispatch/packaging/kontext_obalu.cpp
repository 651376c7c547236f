/*
 * Keeps the packaging context in two file-local variables that the setters overwrite and the
 * getters return as they stand.
 */
#include "dispatch/packaging/kontext_obalu.h"

#include <utility>

namespace lessar {

namespace {
int g_idPohybyZbozi = 0;
std::string g_icoVlastni;
}  // namespace

int AktualniIDPohybyZbozi() { return g_idPohybyZbozi; }
void NastavAktualniIDPohybyZbozi(int id) { g_idPohybyZbozi = id; }

const std::string& AktualniICOVlastni() { return g_icoVlastni; }
void NastavAktualniICOVlastni(std::string ico) { g_icoVlastni = std::move(ico); }

}  // namespace lessar
