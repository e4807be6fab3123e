// The program's texts that the manual pages quote, as the program has them: a
// text changed in the program and not in the pages (or the other way) fails
// here, naming the page and the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "shell/command_line.h"
#include "shell/screens.h"

namespace {

const std::filesystem::path source_dir = BRINCALDO_SOURCE_DIR;

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every text the program can show: its string literals as written (UTF-8),
// those written one after the other joined (a message in pieces), the hint
// lines it composes from key records, and what --version says.
std::vector<std::string> program_texts() {
    std::vector<std::string> texts;
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)"(?:_cp)?)re");
    const std::regex literals_in_a_row(
        R"re("(?:[^"\\\n]|\\.)*"(?:_cp)?(?:\s*,\s*"(?:[^"\\\n]|\\.)*"(?:_cp)?)+)re");
    for (const char* layer : {"shell", "game", "console"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source_dir / layer)) {
            if (!entry.is_regular_file()) continue;
            std::string text = file_text(entry.path());
            for (std::sregex_iterator at(text.begin(), text.end(), literal), end; at != end; ++at)
                texts.push_back((*at)[1]);
            for (std::sregex_iterator row(text.begin(), text.end(), literals_in_a_row), end; row != end;
                 ++row) {
                std::string joined, run = row->str();
                for (std::sregex_iterator at(run.begin(), run.end(), literal); at != end; ++at)
                    joined += (*at)[1];
                texts.push_back(joined);
            }
        }
    for (const ScreenKeys& screen : program_screens())
        for (const HintLine* line : {&screen.hints.first, &screen.hints.second})
            texts.push_back(utf8_from_cp437(hint_text(*line)));
    texts.push_back(std::string("brincaldo ") + program_version);
    return texts;
}

// A quoted text of a page in UTF-8: groff's escapes for the characters the
// pages use, a \(dq...\(dq standing for a file's name, which splits it.
std::vector<std::string> pieces_of_quote(std::string quote) {
    const std::pair<const char*, const char*> escapes[] = {
        {"\\['a]", "á"}, {"\\['e]", "é"}, {"\\['i]", "í"}, {"\\['o]", "ó"}, {"\\['u]", "ú"},
        {"\\[~n]", "ñ"}, {"\\[r?]", "¿"}, {"\\[r!]", "¡"}, {"\\-", "-"},
    };
    for (const auto& [escape, character] : escapes)
        for (std::size_t at; (at = quote.find(escape)) != std::string::npos;)
            quote.replace(at, std::string_view(escape).size(), character);
    std::vector<std::string> pieces;
    const std::string name = "\\(dq...\\(dq";
    for (std::size_t from = 0;;) {
        std::size_t at = quote.find(name, from);
        pieces.push_back(quote.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + name.size();
    }
    return pieces;
}

}  // namespace

TEST(ManualPages, TheTextsTheyQuoteAreTheProgramsOwn) {
    const std::vector<std::string> texts = program_texts();
    auto shown = [&texts](const std::string& piece) {
        for (const std::string& text : texts)
            if (text.find(piece) != std::string::npos) return true;
        return false;
    };
    // The pages quote the program's texts between \(lq and \(rq, the Spanish
    // one between \[Fo] and \[Fc].
    const std::regex quoted(R"re((?:\\\(lq|\\\[Fo\]) "([^"]*)" (?:\\\(rq|\\\[Fc\]))re");
    for (const char* page : {"man/brincaldo.6", "man/es/brincaldo.6"}) {
        std::string text = file_text(source_dir / page);
        int quotes = 0;
        for (std::sregex_iterator at(text.begin(), text.end(), quoted), end; at != end; ++at, ++quotes) {
            for (const std::string& piece : pieces_of_quote((*at)[1])) {
                EXPECT_EQ(piece.find('\\'), std::string::npos)
                    << page << ": an escape this test does not know in «" << piece << "»";
                EXPECT_TRUE(shown(piece))
                    << page << " quotes «" << piece << "», which the program does not show";
            }
        }
        EXPECT_GT(quotes, 10) << page << ": the quotes are no longer found";
    }
}
