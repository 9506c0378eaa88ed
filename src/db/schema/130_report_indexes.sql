-- Indexes of the reports of a large school: the payments of a day or
-- period (lists, cash closing), every title of a student over several
-- years, and the event plan of a student in a year.
CREATE INDEX IX_XOVDCAR_PAGAMENTO ON XOVDCAR (CARDATPAG);
CREATE INDEX IX_XOVDCAR_ALUNO ON XOVDCAR (CARNUMUNI, CARNUMMAT);
CREATE INDEX IX_XOVDEVE2_ALUNO ON XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2NUMMAT);
