#include "dosfiles/DosText.hpp"

#include <fstream>

namespace tavo {

std::optional<DosLine> readDosLine(std::istream& in, const DosLineOptions& options) {
  DosLine line;
  bool any = false;
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') {
      line.lineFeed = true;
      break;
    }
    if (line.text.size() >= options.maxLength) {
      line.tooLong = true;
      return line;
    }
    line.text += static_cast<char>(c);
  }
  if (!any) return std::nullopt;
  if (options.endOfFileMark) {
    const std::size_t mark = line.text.find(dosEndOfFileMark);
    if (mark != std::string::npos) {
      line.text.resize(mark);
      line.endOfFileMark = true;
    }
  }
  if (!line.text.empty() && line.text.back() == '\r') {
    line.text.pop_back();
    line.carriageReturn = true;
  }
  return line;
}

std::optional<std::vector<std::string>> readDosTextLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  while (auto line = readDosLine(in)) lines.push_back(std::move(line->text));
  if (in.bad()) return std::nullopt;
  return lines;
}

}  // namespace tavo
