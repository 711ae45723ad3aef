/*
 * Runs the application with the main frame's components.
 */
#include "views/frame/MainFrameComponents.h"

int main(int argc, char** argv)
{
    return CKestravaApp::run(argc, argv, MainFrameComponents());
}
