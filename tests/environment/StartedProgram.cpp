// Started by the backend tests in place of a calculator: proves that it ran by writing a file
// beside itself, then exits.

#include <fstream>
#include <string>

int main(int, char** argv)
{
    std::ofstream(std::string(argv[0]) + ".started") << "started\n";
    return 0;
}
