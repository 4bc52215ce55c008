#pragma once
// The benchmark groups; each runs in a process of its own so that what one leaves in
// memory does not colour another's figures.

int RunWait(int& argc, char** argv);
int RunWarning(int& argc, char** argv);
int RunLookup(int& argc, char** argv);
int RunMsgFile(int& argc, char** argv);
int RunTiming(int& argc, char** argv);
int RunSoak(int& argc, char** argv);
int RunStartup(int& argc, char** argv);
int RunWakeups(int& argc, char** argv);
