// A stand-in for cmd.exe on POSIX, for the black-box tests. It is started as
// "-", "/c", "<command line>" and understands one program with blank-separated
// arguments and one ">" redirection into a file. A command line that starts
// with two double quotes loses its first and its last quote, as in cmd.exe;
// a quoted program name may then hold blanks. "\" in the program name becomes
// "/", and a program named without a folder is looked for in the current one.
// When VELKORAN_TEST_CMDLOG names a file, each argument received is appended
// to it on a line of its own.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (const char* log_name = std::getenv("VELKORAN_TEST_CMDLOG")) {
    if (std::FILE* log = std::fopen(log_name, "ab")) {
      for (int i = 0; i < argc; ++i) std::fprintf(log, "%s\n", argv[i]);
      std::fclose(log);
    }
  }
  if (argc != 3 || std::string(argv[1]) != "/c") return 9009;
  std::string line = argv[2];
  if (line.size() >= 2 && line[0] == '"' && line[1] == '"') {
    line.erase(0, 1);
    const std::size_t last = line.rfind('"');
    line.erase(last, 1);
  }

  std::size_t at = 0;
  std::string program;
  if (!line.empty() && line[0] == '"') {
    const std::size_t close = line.find('"', 1);
    if (close == std::string::npos) return 9009;
    program = line.substr(1, close - 1);
    at = close + 1;
  } else {
    at = line.find(' ');
    if (at == std::string::npos) at = line.size();
    program = line.substr(0, at);
  }
  std::vector<std::string> arguments;
  std::string target;
  bool have_target = false;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size()) break;
    std::size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(at, end - at);
    at = end;
    if (word[0] == '>') {
      word.erase(0, 1);
      if (word.empty()) {
        while (at < line.size() && line[at] == ' ') ++at;
        end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        word = line.substr(at, end - at);
        at = end;
      }
      target = word;
      have_target = true;
    } else {
      arguments.push_back(word);
    }
  }

  for (char& c : program) {
    if (c == '\\') c = '/';
  }
  if (program.find('/') == std::string::npos) program = "./" + program;
  if (access(program.c_str(), X_OK) != 0) {
    std::printf("'%s' is not recognized as an internal or external command\n", program.c_str());
    return 9009;
  }

  // The program takes this process's place, so its exit status is the
  // interpreter's, as with cmd.exe.
  if (have_target) {
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return 1;
    dup2(fd, 1);
    close(fd);
  }
  std::vector<char*> program_argv;
  program_argv.push_back(program.data());
  for (std::string& argument : arguments) program_argv.push_back(argument.data());
  program_argv.push_back(nullptr);
  execv(program.c_str(), program_argv.data());
  return 127;
}
