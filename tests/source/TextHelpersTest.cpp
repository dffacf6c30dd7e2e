// Line reading, trimming, suffixes and file times on real UTF-16 files.
#include <string>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AtomicFile.h"
#include "FileStrFnc.h"
#include "FileText.h"
#include "TestSupport.h"

using nbtest::TempDir;

namespace {

// `more` is what ReadLine returned: true when reading can go on. The final line arrives together
// with false, so a reader must use `line` before it acts on `more`.
struct ReadResult {
    TString line;
    bool more;
};

// Writes `units` as a UTF-16 file with byte order mark, reads it back in one
// block and splits it the way the readers do, until ReadLine returns false.
std::vector<ReadResult> ReadAll(const TString& units) {
    TempDir dir;
    TString path = dir / L"lines.txt";
    EXPECT_TRUE(nbtest::WriteUtf16(path, units, true));
    TString text;
    std::vector<ReadResult> results;
    // A refused file gives no results at all, which differs from an empty file: that one gives a
    // single empty line.
    if (!ReadTextFile(path, text))
        return results;
    TString line;
    // ReadLine moves `pos` on by itself; it has to be kept between calls and start at 0.
    size_t pos = 0;
    for (;;) {
        bool more = ReadLine(text, pos, line);
        results.push_back({line, more});
        // The cap ends the loop if ReadLine should keep returning true, so such an error fails the
        // size check instead of hanging the test.
        if (!more || results.size() > 20)
            break;
    }
    return results;
}

} // namespace

TEST(ReadLine, LineBreaksAndEndOfFile) {
    struct Case {
        const wchar_t* name;
        TString units;
        std::vector<ReadResult> expected;
    };
    // A text that ends in LF or CRLF yields one more empty line with false, but a single CR at the
    // very end does not: "x\r" is just x with false. In the row "\n\r\n\r" the LF and the CRLF
    // each end an empty line, and the last CR gives the third. The explicit length 3 keeps the NUL
    // inside the string.
    const Case cases[] = {
        {L"crlf, lf, cr",
         L"a\r\nb\nc\rd\r\n",
         {{L"a", true}, {L"b", true}, {L"c", true}, {L"d", true}, {L"", false}}},
        {L"last line without break", L"one\ntwo", {{L"one", true}, {L"two", false}}},
        {L"a CR b EOF", L"a\rb", {{L"a", true}, {L"b", false}}},
        {L"lone CR at the end", L"x\r", {{L"x", false}}},
        {L"empty lines", L"\n\r\n\r", {{L"", true}, {L"", true}, {L"", false}}},
        {L"empty file", L"", {{L"", false}}},
        {L"U+FFFF is text",
         TString(L"ab") + wchar_t(0xFFFF) + L"cd\n" + wchar_t(0xFFFF),
         {{TString(L"ab") + wchar_t(0xFFFF) + L"cd", true}, {TString(1, wchar_t(0xFFFF)), false}}},
        {L"NUL and lone surrogates are text",
         TString(L"a\0b", 3) + wchar_t(0xD800) + L"\r\n" + wchar_t(0xDC00),
         {{TString(L"a\0b", 3) + wchar_t(0xD800), true}, {TString(1, wchar_t(0xDC00)), false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nbtest::Narrow(c.name));
        std::vector<ReadResult> got = ReadAll(c.units);
        // Must be fatal, because the loop below indexes `expected` by the size of `got`.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].line, c.expected[i].line) << "line " << i;
            EXPECT_EQ(got[i].more, c.expected[i].more) << "line " << i;
        }
    }
}

TEST(ReadTextFile, MarkOddBytesAndLargeFiles) {
    TempDir dir;
    const TString path = dir / L"t.txt";
    // The same string is passed to every read. A refused read has to empty it, since the rows with
    // false expect an empty text and not the one left by the row before.
    TString text = L"stale";
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        TString units;
    };
    // Byte strings with NULs need their length spelled out. The mark in the UTF-8 row is a literal
    // of its own because a and b are hex digits and would join the escape before them. A lone E9
    // byte is not valid UTF-8, which is why the Windows-1252 row is refused, and in the odd row
    // the single byte y is half a unit and is dropped.
    const Case cases[] = {
        {"empty file: UTF-8 of nothing", std::string(), true, L""},
        {"only the mark", std::string("\xFF\xFE"), true, L""},
        {"half a mark", std::string("\xFF"), false, L""},
        {"UTF-16 without its mark", std::string("a\0b\0", 4), false, L""},
        {"big-endian mark", std::string("\xFE\xFF\0a", 4), false, L""},
        {"UTF-8 with its mark",
         std::string("\xEF\xBB\xBF"
                     "ab"),
         true, L"ab"},
        {"UTF-8 without it, as Notepad saves", std::string("Caf\xC3\xA9 \xE2\x82\xAC\r\n"), true,
         L"Caf\u00E9 \u20AC\r\n"},
        {"Windows-1252 text", std::string("Caf\xE9\r\n"), false, L""},
        {"odd last byte dropped", std::string("\xFF\xFEx\0y", 5), true, L"x"},
        {"doubled mark kept as text", std::string("\xFF\xFE\xFF\xFEz\0", 6), true,
         TString(1, wchar_t(0xFEFF)) + L"z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(nbtest::WriteBytes(path, c.bytes));
        EXPECT_EQ(ReadTextFile(path, text), c.ok);
        EXPECT_EQ(text, c.units);
    }
    EXPECT_FALSE(ReadTextFile(dir / L"missing.txt", text));
    EXPECT_FALSE(ReadTextFile(dir.Path(), text)) << "a folder";

    // A large file arrives whole, every unit in place.
    TString big;
    // The values run from 0x20 to 0xFF1F and then start over, so neighbouring units differ and a
    // lost or shifted one breaks the comparison.
    for (int i = 0; i < 300000; ++i)
        big += static_cast<wchar_t>(0x20 + i % 0xFF00);
    ASSERT_TRUE(nbtest::WriteUtf16(path, big, true));
    ASSERT_TRUE(ReadTextFile(path, text));
    // Compared inside EXPECT_TRUE so that a failure does not print 300,000 units twice.
    EXPECT_TRUE(text == big);

    // Read from an open file's position on.
    FILE* f = _wfopen(path.c_str(), L"rb");
    ASSERT_TRUE(f);
    // Skips the mark (2 bytes) and 1,000 units of 2 bytes each, so the text must start at unit
    // 1,000 of `big`.
    fseek(f, 2 + 2 * 1000, SEEK_SET);
    EXPECT_TRUE(ReadRemainingUnits(f, text));
    fclose(f);
    EXPECT_TRUE(text == big.substr(1000));

    // A file that another program holds open for writing (one saving it) is
    // read all the same.
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"open elsewhere", true));
    // Windows refuses an open that does not share writing while another handle has write access,
    // so ReadTextFile has to grant that sharing to get in.
    HANDLE writer =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(ReadTextFile(path, text));
    EXPECT_EQ(text, L"open elsewhere");
    CloseHandle(writer);
}

TEST(TextHelpers, TrimAndTrimChars) {
    EXPECT_EQ(Trim(L"  \t"), L"");
    EXPECT_EQ(Trim(L""), L"");
    EXPECT_EQ(Trim(L" a b \r\n"), L"a b");
    EXPECT_EQ(Trim(L"\x3000x\x3000"), L"x") << "ideographic space is white space";

    const TString set = L" \t\r\n";
    TString text = L"\t x \r\n";
    EXPECT_TRUE(TrimChars(text, set));
    EXPECT_EQ(text, L"x");
    text = L" \t\r\n ";
    EXPECT_TRUE(TrimChars(text, set));
    EXPECT_EQ(text, L"");
    // Vertical tab is white space by the usual rules but is missing from the set, so nothing may
    // be removed.
    text = L"\va\v";
    TrimChars(text, set);
    EXPECT_EQ(text, L"\va\v") << "only the given set is trimmed";
}

TEST(TextHelpers, LowerDoubleAndEndsWith) {
    TString text = L"ABC.Exe";
    EXPECT_EQ(ToLower(text), L"abc.exe");

    TString amp = L"R&D & Co";
    EXPECT_EQ(DoubleChar(amp, L'&'), L"R&&D && Co");
    // Every & is doubled, including those of a pair that is already doubled. Calling it twice on
    // the same text therefore gives four, so it belongs at one place on the way to a menu.
    TString twice = L"&&";
    EXPECT_EQ(DoubleChar(twice, L'&'), L"&&&&");

    // The last argument makes case count. A suffix longer than the text gives false, and an empty
    // one fits any text.
    EXPECT_TRUE(EndsWith(L"Setup.EXE", L".exe", false));
    EXPECT_FALSE(EndsWith(L"Setup.EXE", L".exe", true));
    EXPECT_FALSE(EndsWith(L"a", L".exe", false));
    EXPECT_TRUE(EndsWith(L"a", L"", true));
    EXPECT_FALSE(EndsWith(L"readme.exe.txt", L".exe", false));
}

TEST(TextHelpers, GetFileTimes) {
    TempDir dir;
    TString path = dir / L"f.txt";
    ASSERT_TRUE(nbtest::WriteBytes(path, std::string("x")));
    FILETIME creation = {}, write = {};
    // Null stands for a time the caller does not want.
    ASSERT_TRUE(GetFileTimes(path, &creation, nullptr, &write));
    EXPECT_NE(write.dwLowDateTime | write.dwHighDateTime, 0u);

    EXPECT_FALSE(GetFileTimes(dir / L"missing.txt", &creation, nullptr, &write));

    // A folder has times as well, but it is refused here like a missing file.
    EXPECT_FALSE(GetFileTimes(dir.Path(), &creation, nullptr, &write)) << "a folder";

    // A program that holds the file open, sharing nothing, or writing it while
    // sharing everything, does not keep the times out of reach.
    for (DWORD share : {DWORD(0), DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)}) {
        HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        FILETIME heldWrite = {};
        EXPECT_TRUE(GetFileTimes(path, nullptr, nullptr, &heldWrite)) << "share " << share;
        EXPECT_EQ(CompareFileTime(&heldWrite, &write), 0);
        CloseHandle(held);
    }
}

TEST(TextHelpers, ReadingFileTimesNeverKeepsAWriterOut) {
    // One thread checks the times as fast as it can, the way the launcher does
    // before every menu, while this one writes the file as an editor does (in
    // place, sharing everything) and replaces it atomically as our own save does.
    TempDir dir;
    const TString path = dir / L"NBCmd.txt";
    // The mark is a separate literal because the A that follows is a hex digit and would become
    // part of the escape; the B further down needs the same split.
    ASSERT_TRUE(WriteTextFileAtomically(path, L"\xFEFF"
                                              L"A = a.exe\r\n"));
    std::atomic<bool> stop{false};
    std::atomic<long> checks{0};
    // The thread uses these locals by reference, so it has to be joined before any of them goes
    // out of scope.
    std::thread checker([&] {
        FILETIME creation, write;
        while (!stop) {
            GetFileTimes(path, &creation, nullptr, &write);
            ++checks;
        }
    });
    int refusedWrites = 0, refusedReplaces = 0;
    const DWORD start = GetTickCount();
    // Ends after 400 rounds or 4 seconds. The unsigned difference stays right even if the tick
    // count wraps.
    for (int round = 0; round < 400 && GetTickCount() - start < 4000; ++round) {
        // This open fails if the checker holds the file at that moment without sharing writing;
        // the replace below likewise depends on it sharing deletion.
        HANDLE editor = CreateFileW(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        if (editor == INVALID_HANDLE_VALUE)
            ++refusedWrites;
        else
            CloseHandle(editor);
        if (!WriteTextFileAtomically(path, L"\xFEFF"
                                           L"B = b.exe\r\n"))
            ++refusedReplaces;
    }
    stop = true;
    checker.join();
    // Without this the two zero counts could pass just because the checker hardly ran.
    EXPECT_GT(checks.load(), 100) << "the checker ran alongside";
    EXPECT_EQ(refusedWrites, 0);
    EXPECT_EQ(refusedReplaces, 0);
}

TEST(TextHelpers, AFileStillBeingWrittenIsNeverTakenInHalf) {
    // A program saves a large command file line by line while the launcher
    // checks it: a read is kept only when it holds the whole file as it stood,
    // and once the writer is done the next read takes everything.
    TempDir dir;
    const TString path = dir / L"NBCmd.txt";
    // The mark is part of the text here, so WriteUtf16 is told not to add one. The length makes
    // each read take long enough for a write to fall into it.
    TString start(1, kByteOrderMark);
    for (int i = 0; i < 40000; ++i)
        start += L"; a comment line that only makes the file long\r\n";
    ASSERT_TRUE(nbtest::WriteUtf16(path, start, false));
    // Append access puts every line at the end. The handle shares reading only, and a reader must
    // itself allow the writer's access.
    HANDLE writer = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    std::atomic<bool> stop{false};
    std::atomic<long> lines{0};
    std::thread growing([&] {
        const wchar_t line[] = L"Entry = entry.exe\r\n";
        // Leaves out the terminating null: 19 units, or 38 bytes, reach the file per line.
        const DWORD bytes = sizeof line - sizeof(wchar_t);
        DWORD written = 0;
        while (!stop && WriteFile(writer, line, bytes, &written, nullptr))
            ++lines;
    });
    int kept = 0, refused = 0;
    const DWORD began = GetTickCount();
    // Goes on until at least 30 reads are done and one of them was refused, but for 10 seconds at
    // most.
    while ((kept + refused < 30 || refused == 0) && GetTickCount() - began < 10000) {
        FileStamp seen;
        // The stamp has to be taken before the read, as it is the state the read is held against.
        // A line that arrives in between makes the result Changed.
        ASSERT_TRUE(GetFileStamp(path, seen));
        FileText text;
        const SteadyRead result = ReadUnchangedSince(path, seen, text);
        ASSERT_NE(result, SteadyRead::Failed);
        if (result == SteadyRead::Changed) {
            ++refused;
            EXPECT_TRUE(text.Text().empty());
            continue;
        }
        ++kept;
        // The text comes without its mark while the size on disk includes it, hence the + 1: n
        // units of text mean 2n + 2 bytes.
        EXPECT_EQ((text.Text().size() + 1) * sizeof(wchar_t), seen.size)
            << "the text kept is the file as it stood when looked at";
    }
    stop = true;
    growing.join();
    CloseHandle(writer);
    EXPECT_GT(refused, 0) << "reads overlapped by a write are refused";

    FileStamp done;
    // Taken after the thread has ended and the handle is closed, so nothing can alter the file
    // between this stamp and the read.
    ASSERT_TRUE(GetFileStamp(path, done));
    FileText text;
    ASSERT_EQ(ReadUnchangedSince(path, done, text), SteadyRead::Read);
    // The starting text less its mark, plus 19 units for each line the thread managed to write.
    EXPECT_EQ(text.Text().size(), start.size() - 1 + lines.load() * 19);
}

TEST(QuoteText, AddsMissingQuotesOnly) {
    // Each side is checked for itself: a text with a quote at one end gets only the other. An
    // empty text stays empty unless quoteEmpty asks for a pair.
    const struct {
        const wchar_t* in;
        bool quoteEmpty;
        const wchar_t* out;
    } cases[] = {
        {L"C:\\Program Files\\Nimbar\\Nimbar.exe", false,
         L"\"C:\\Program Files\\Nimbar\\Nimbar.exe\""},
        {L"\"a b\"", false, L"\"a b\""},
        {L"\"a b", false, L"\"a b\""},
        {L"a b\"", false, L"\"a b\""},
        {L"", false, L""},
        {L"", true, L"\"\""},
        // A lone quote is not a quoted text: it gets its partner.
        {L"\"", false, L"\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteText(c.in, L'"', c.quoteEmpty), c.out) << nbtest::Narrow(c.in);
    EXPECT_EQ(QuoteText(L"x", L'\'', false), L"'x'");
}
