// What a screen reader is told each time the screen is shown: what is new in
// the focus (platform.h's focus_set) since it was last shown. The phrases of
// the focus now that the focus shown then did not hold; before them, those of
// a focus the program left for another place since, which the player would
// have seen go by (a last move, then the end of the game; the item a letter
// chose, then the menu it opened), unless they were just said. A focus set
// again in its own place replaces the one there, which was never seen. So a
// key that changes nothing says nothing.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

struct FocusNews {
    std::vector<std::string> shown;  // the phrases of the focus last shown
    std::vector<std::string> said;   // the phrases said last
    std::vector<std::string> left;   // of the focuses left for another place since it was shown
    std::vector<std::string> now;    // of the focus now
    int row = -1;                    // where the focus is now
    int col = -1;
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

inline void focus_news_take(FocusNews& news, int row, int col, std::string_view words) {
    if (row != news.row || col != news.col)
        for (const std::string& phrase : news.now)
            if (!holds_phrase(news.left, phrase)) news.left.push_back(phrase);
    news.now = focus_phrases(words);
    news.row = row;
    news.col = col;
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
    std::vector<std::string> phrases;
    auto say = [&](const std::string& phrase, bool left) {
        if (holds_phrase(news.shown, phrase) || holds_phrase(phrases, phrase)) return;
        if (left && holds_phrase(news.said, phrase)) return;
        phrases.push_back(phrase);
    };
    for (const std::string& phrase : news.left) say(phrase, true);
    for (const std::string& phrase : news.now) say(phrase, false);
    news.shown = news.now;
    news.left.clear();
    if (phrases.empty()) return "";
    news.said = phrases;
    std::string text;
    for (const std::string& phrase : phrases) append_phrase(text, phrase);
    return text;
}
