/* Resource numbers shared by the program and its resource script. */
#ifndef MORVIK_UI_WIN32_RESOURCES_H
#define MORVIK_UI_WIN32_RESOURCES_H

#define kProgramIconId 1

#endif
