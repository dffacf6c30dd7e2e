#pragma once
// The three readers under trial (command file, settings file, language file),
// each fed from a real file through its real loading code, and what must hold
// for every input.
#include <string>

#include "FuzzMutator.h"
#include "TString.h"

namespace nbfuzz {

enum class Reader { Commands, Settings, Language };

const char* ReaderName(Reader reader);
bool ParseReader(const std::string& name, Reader& reader);

// The shipped files (and, for the settings, the file the launcher writes on
// its first start) with the words each reader knows. Empty seeds when the
// shipped files are not beside the program.
Corpus ReaderCorpus(Reader reader);

// What one input did: `ok`, or what went wrong.
struct Verdict {
    bool ok = true;
    std::string what;
};

// Writes `input` to a file in `workDir` and loads it. Then the round trip:
// - command file: Load, Save to A, Load A, Save to B; A and B hold the same bytes;
// - settings: Load, a few changes drawn from the input's own pieces (new
//   sections, keys and values), Save to A, Load A, Save to B; the same bytes;
// - language file: LoadLanguage, the texts and header properties written out
//   as a language file and loaded again give the same texts and properties.
Verdict CheckInput(Reader reader, const Bytes& input, const TString& workDir);

} // namespace nbfuzz
