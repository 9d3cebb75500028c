// Starts an application with the signature given as the first argument, to
// show what the kit says when it differs from the executable's own.
#include <Application.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    status_t status;
    BApplication application(argv[1], &status);
    return status == B_OK ? 0 : 1;
}
