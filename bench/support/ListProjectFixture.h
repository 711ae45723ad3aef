#pragma once

#include <memory>

class CKestravaDoc;

/// A new project of `domains` rows ("aname0.com", "bname1.net", ...) with
/// expiry and look-up dates, registrars and a status, as the domain list
/// benchmarks show it.
std::unique_ptr<CKestravaDoc> makeListProject(int domains);
/// Adds those rows to an open project.
void fillListProject(CKestravaDoc& doc, int domains);
