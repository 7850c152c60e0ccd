// Accounts: the logged-on user, the computer and their domain; empty when the system cannot say.
#pragma once

#include <string>

std::string LoggedUserName();
std::string ComputerName();
std::string AccountDomain(const std::string& accountName);
std::string CurrentDomainName();
