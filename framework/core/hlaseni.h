#pragma once
// Texts of the message table in the user's language, the translation of failure texts that
// are message numbers, and the language libraries.
//
// A language library is a shared library in the plug-in's folder, named by the configuration
// (PluginJazykoveDLL_Ext: by default "<system name>Lng<n>.DLL"), that exports one of these C
// functions, looked for in this order (the first found decides):
//   const char*     CtiOznamID(uint32_t messageNumber);                     windows-1250 text
//   const char*     TranslateCP(uint32_t messageNumber, uint16_t* codePage); text in *codePage
//   const char16_t* CtiOznamIDW(uint32_t messageNumber);                    UTF-16 text
//   const char16_t* TranslateW(uint32_t messageNumber);                     UTF-16 text
// A null result counts as an empty text; an empty text falls back to the next language and
// finally to the Czech text.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/definitions/hlasky.h"
#include "host/helios.h"

namespace plg {

// One active language of the language list.
class TplgAktivniJazyk {
public:
    virtual ~TplgAktivniJazyk();
    virtual std::string CtiOznam(TplgTxt hlaska) const = 0;

protected:
    void* FHandle_JazykDLL = nullptr;  // the loaded library; unloaded with the object
};

// Built-in Slovak texts (language 4 without a library).
class TplgJazykPrekladHlasek04 final : public TplgAktivniJazyk {
public:
    std::string CtiOznam(TplgTxt hlaska) const override;
};

// The text of a row through the current text source.
std::string TextHlaseni(TplgTxt hlaska);
// The built-in source: the row's Czech text.
std::string TextHlaseniVestaveny(TplgTxt hlaska);
// The language source: the first non-empty answer of the language list, else the Czech text.
std::string TextHlaseniJazyk(TplgTxt hlaska);

// A text that is a decimal message number of 5000000 or more with a row of its own becomes
// that row's text in the current language; anything else comes back unchanged. Never throws.
std::string PrelozChybu(const std::string& text);

// Literal captions pass through here unchanged.
std::string TextLiteral(const std::string& text);

// Sets the languages (-2: keep the current language of that position, -1: none). Czech (0 or
// 1) as primary language chooses the built-in texts, unloads every library and returns true;
// otherwise returns whether any language could be loaded. Problems with a library are shown through the
// context's ZobrazChybu and never fail.
bool NastavJazyk(const host::Helios& helios, int jazyk, int jazyk2);

// Loads one language into the language list (see the top of this file).
void NactiJazykoveDLL(int jazyk);

// The current languages of the user (kept by the per-call preparation; -1 = none yet).
struct TplgJazyky {
    int Jazyk = -1;
    int Jazyk2 = -1;
};
TplgJazyky& AktualniJazyky();

// Number of entries of the language list, and the language number of entry i (tests and the
// translations window).
int PocetAktivnichJazyku();
int CisloAktivnihoJazyka(int i);

// Hands PrelozChybu and TextHlaseni to the run method's failure translation and message steps
// (KrokyVolani). A plug-in library does this when it is loaded (hlaseni_zapojeni.cpp).
void ZapojHlaseniDoVolani();

// The folder where language libraries are looked for; empty (the default) means the folder of
// the plug-in's own library. Tests point it elsewhere.
void NastavSlozkuJazykovychDLL(std::string folder);

}  // namespace plg
