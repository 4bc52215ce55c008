#pragma once
// The layer's own classes that form files may name (TForm, TPanel, ...), put in the
// class registry (RegisterClass) by the first lookup of a class by name (FindClass).
void RegisterVclClasses();
