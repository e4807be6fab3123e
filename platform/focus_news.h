// What a screen reader is told each time the screen is shown: the phrases the
// focus (platform.h's focus_set) took since it was last shown that the focus
// shown then did not hold, each once, in the order it took them. A key that changes nothing
// says nothing; one that moves the cursor says the cell it reaches; a last
// move says the move and then the end of the game.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

struct FocusNews {
    std::vector<std::string> shown;  // the phrases of the focus last shown
    std::vector<std::string> taken;  // every phrase the focus took since, each once
    std::vector<std::string> now;    // the phrases of the focus now
};

inline std::vector<std::string> focus_phrases(std::string_view words) {
    std::vector<std::string> phrases;
    while (!words.empty()) {
        std::size_t end = std::min(words.find('\n'), words.size());
        if (end > 0) phrases.emplace_back(words.substr(0, end));
        words.remove_prefix(std::min(end + 1, words.size()));
    }
    return phrases;
}

inline bool holds_phrase(const std::vector<std::string>& phrases, const std::string& phrase) {
    return std::find(phrases.begin(), phrases.end(), phrase) != phrases.end();
}

// The phrases of the focus now come last, in its own order: a cell drawn
// before the move that reached it is said after the move.
inline void focus_news_take(FocusNews& news, std::string_view words) {
    news.now = focus_phrases(words);
    std::erase_if(news.taken, [&news](const std::string& phrase) { return holds_phrase(news.now, phrase); });
    news.taken.insert(news.taken.end(), news.now.begin(), news.now.end());
}

// A phrase that ends a sentence of its own is followed by a blank, any
// other by a full stop: a screen reader pauses after either.
inline void append_phrase(std::string& said, const std::string& phrase) {
    if (!said.empty()) {
        char last = said.back();
        said += std::string_view(".:?!;,").find(last) == std::string_view::npos ? ". " : " ";
    }
    said += phrase;
}

// As the screen is shown: what is new, empty when nothing is; the focus now
// becomes the one shown.
inline std::string focus_news_shown(FocusNews& news) {
    std::string said;
    for (const std::string& phrase : news.taken)
        if (!holds_phrase(news.shown, phrase)) append_phrase(said, phrase);
    news.shown = news.now;
    news.taken.clear();
    return said;
}
