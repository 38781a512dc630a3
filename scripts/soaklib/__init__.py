"""The fault soak's parts: the simulated bus, the program under test, the fault schedule
and the checks of what the program showed and logged against what the simulator held."""
