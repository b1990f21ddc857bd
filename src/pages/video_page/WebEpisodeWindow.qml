import Solvanto.Platform

// A web-played episode's page, drawn by a helper process in this place.
WebPageProcess {}
