/*
 * Hands the command line to RunSelvane and returns its exit status.
 */
#include "app/Startup.h"

int main(int argc, char** argv)
{
    return selvane::RunSelvane(argc, argv);
}
