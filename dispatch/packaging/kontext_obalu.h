#pragma once
// The context of the packaging browse: the goods-movement line it was opened for and the own
// organisation's registration number. The line browses (45, 74) set them before they open the
// packaging browse and clear them when it is closed again; the packaging actions and the
// packaging dialog read them. Process-wide, like the host's user-interface thread they serve.

#include <string>

namespace lessar {

// The line whose packaging the browse shows; 0 when the browse was not opened for a line.
int AktualniIDPohybyZbozi();
void NastavAktualniIDPohybyZbozi(int id);

// The own organisation's registration number; set only when the browse was opened from host
// browse 45, empty otherwise.
const std::string& AktualniICOVlastni();
void NastavAktualniICOVlastni(std::string ico);

}  // namespace lessar
