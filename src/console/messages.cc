/*
 * Builds console lines from the bilingual messages. JoinOwnText splits a text at its first "%s",
 * turns the tool's own pieces into code page 850, and puts the value between them unconverted.
 * OwnText gathers the result into a Str255, OwnTextWhole into a std::string. MessageLines joins
 * both language lines, adding CR LF and the empty lines the layout asks for.
 */
#include "console/messages.h"

#include "text/encoding.h"

namespace {

// The pieces of `text` around its "%s", the own ones in code page 850, into
// `out` in order.
template <typename Text>
void JoinOwnText(Text& out, std::string_view text, std::string_view value) {
  const std::size_t mark = text.find("%s");
  out += ToCodePage(text.substr(0, mark), CodePage850());
  // With no "%s", substr(0, npos) has already taken the whole text, so the value is never added.
  if (mark == std::string_view::npos) return;
  out += value;
  out += ToCodePage(text.substr(mark + 2), CodePage850());
}

}  // namespace

Str255 OwnText(std::string_view text, std::string_view value) {
  Str255 line;
  JoinOwnText(line, text, value);
  return line;
}

std::string OwnTextWhole(std::string_view text, std::string_view value) {
  std::string line;
  JoinOwnText(line, text, value);
  return line;
}

std::string MessageLines(const Message& message, std::string_view value, MessageLayout layout) {
  std::string lines;
  if (layout.empty_before) lines += "\r\n";
  for (const std::string_view text : {message.spanish, message.english}) {
    lines += layout.whole ? OwnTextWhole(text, value) : std::string(OwnText(text, value).view());
    lines += "\r\n";
  }
  if (layout.empty_after) lines += "\r\n";
  return lines;
}
