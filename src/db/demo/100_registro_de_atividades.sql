-- The activity log of the day the demo is made: the morning the clerk
-- ADMIN spent at the counter, as the main window writes it when the user
-- logs out ("Consulta do log" shows it for today).
INSERT INTO XOVDLOG (LOGNUMUNI, LOGUSU, LOGDATA, LOGHIS)
VALUES ('01', 'ADMIN', TIMESTAMP '{HOJE} 11:45:00',
        'ADMIN - INÍCIO DO LOG  - {HOJE_BR} 08:02 - MENU PRINCIPAL - FINA - Ano:{ANO}' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'ADMIN - GRAVADO - {HOJE_BR} 09:15 Manutenção Frente de caixa: Alteração  Ano:{ANO} RGM:00007' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'ADMIN - FIM DO LOG  - {HOJE_BR} 11:45 - MENU PRINCIPAL - FINA - Ano:{ANO}' || ASCII_CHAR(13) || ASCII_CHAR(10));
