#include "app/startup.h"

int main(int argc, char *argv[])
{
    return korva::runProgram(argc, argv);
}
