// Short literals assigned and prepended to strings, as the program's string
// code does everywhere; the Release flags must compile this without a word.
#include <string>

std::string Statement(int i, double v) {
  return "q" + std::to_string(i) + " =" + std::to_string(v);
}

std::string Move(int x, int from) {
  std::string rel = "\x1b[";
  rel += x > from ? 'C' : 'D';
  if (x == 0) rel = "\r";
  return rel;
}
