// Whole-file text for tests: writing a fixture file and reading back what the code wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace test_files {

inline void Write_text(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The file's bytes; "" when it cannot be read.
inline std::string Read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace test_files
