#include "items/RareItemTabController.hpp"
