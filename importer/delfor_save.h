#pragma once
// The saves of the DELFOR reader: every schedule line is a new row of TabOdvolavkyImp with its
// extension row, and the line's note is written onto every row of the line.
//
// The batches use CR alone between their lines and are sent whole (never split at a line that
// reads "GO"); every value enters them through the literal forms of importer/services.h.

#include <string>
#include <vector>

namespace tamrok {

struct TRadekOdvolavky;

// Why a DELFOR schedule line is not saved (no start date, no part number, no call-off number
// while the host does not number the call-offs); empty when it is saved.
std::string DelforLineSkipReason(const TRadekOdvolavky& radek, bool generovatCisloOdvolavkyHeliosem);

// The log line of a line that is not saved: which line and why.
std::string DelforLineSkippedLogLine(const TRadekOdvolavky& radek, const std::string& reason);

// The save batch of one schedule line. destination is the result of AdjustDestination. The
// extension row belongs to the row this batch inserts (SCOPE_IDENTITY()).
// updateEarlierLastDelivery: rows of the line without a delivery note receive this row's last
// delivery (DELFOR; the X12 save leaves that to UpdateLastDeliverySql).
std::string SaveDelforLineSql(const TRadekOdvolavky& radek, bool generovatCisloOdvolavkyHeliosem,
                              const std::string& destination, bool updateEarlierLastDelivery = true);

// The note update of every row of the line (contract, organisation, destination, part and
// call-off number); empty when CisloOdv is not above 0 or the part number is empty. The
// destination is compared in the width the save stores it in (varchar(20)).
std::string UpdateLineNoteSql(const TRadekOdvolavky& radek, const std::string& destination);

// The last delivery (delivery note number, quantity, date) written onto every row of the line
// (contract, organisation, destination, part and call-off number), whatever delivery note it
// had; empty when CisloOdv is not above 0 or the part number is empty. The destination is
// compared in the width the save stores it in (varchar(20)).
std::string UpdateLastDeliverySql(const TRadekOdvolavky& radek, const std::string& destination,
                                  const std::string& number, double quantity, double date);

// The query that picks, among the delivery notes named in one line group, the one the host
// realised last.
std::string DeliveryNoteCandidatesSql(const std::vector<std::string>& candidates);

// The delivery note number from the prefix and the number read: the number filled with "0" so
// that prefix and number make 9 characters; with dynamicPrefix a prefix too long for the number
// is cut; a number of 9 or more characters never gets the prefix.
std::string DeliveryNoteNumber(const std::string& prefix, const std::string& number,
                               bool dynamicPrefix);

}  // namespace tamrok
