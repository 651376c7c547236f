#pragma once
// The save of the DELINS reader and its lookups: goods found by name, the contract item's
// external goods number, the delivery note of an invoice, the contract check of the own
// organisation's number.
//
// Every value enters the SQL through the literal forms of importer/services.h; a text searched
// in goods names is a LIKE pattern whose own "%", "_" and "[" match only themselves.

#include <string>

namespace tamrok {

struct TRadekOdvolavky;

// The registration number of the firm with its own DELINS rules.
inline constexpr const char* kDelinsFirmIco = "30984157";

// Whether SaveDelinsLine saves the line (skipped without a word otherwise).
bool DelinsLineIsSaved(const TRadekOdvolavky& radek, int goodsId, bool generovatCisloOdvolavkyHeliosem);

// The save batch of one DELINS line: the quantity of the row of the same key and start is
// replaced, or a row is inserted; goodsId -1 is no goods. firm adds the invoice block (the
// delivery note of the invoice of that number) and the last-delivery block.
std::string SaveDelinsLineSql(const TRadekOdvolavky& radek, int goodsId, bool firm,
                              bool generovatCisloOdvolavkyHeliosem);

// The query whose first column is the ID of the only goods whose name contains the text, or -1.
std::string FindGoodsByNameSql(const std::string& text);

// The query whose first column is the ID of the contract item of that goods in the contract of
// that number, or 0.
std::string ContractItemSql(const std::string& contract, int goodsId);
// The update of that contract item's external goods number.
std::string UpdateContractItemGoodsNumberSql(int itemId, const std::string& goodsText);

// The query of the delivery note of the invoice whose pairing sign is the number, for the part
// and contract.
std::string DelinsInvoiceDeliveryNoteSql(const std::string& number, const std::string& part,
                                         const std::string& contract);

// The query of the own organisation's number in the contract of that organisation and destination.
std::string OwnNumberInContractSql(const std::string& organisation, const std::string& destination);

}  // namespace tamrok
